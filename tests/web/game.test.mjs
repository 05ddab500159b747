// The web build in the system's Chromium at a phone's viewport, touch first:
// the same checks a player would make, read from the game's log and from
// screenshots' pixels (the frame is the desktop game's 540x960).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, phone, openGame, gameLog, waitForLine, decodePng, countNear } from "./support.mjs";

const white = [255, 255, 255];
const navy = [27, 42, 74];
const yellow = [255, 201, 60];
// The first level before the first tap: the title, the "TAP TO PLAY" prompt and the hand (frame pixels).
const title = { x0: 95, y0: 50, x1: 445, y1: 125 };
const prompt = { x0: 20, y0: 565, x1: 520, y1: 655 };
const hand = { x0: 200, y0: 700, x1: 360, y1: 900 };

let site, browser;
before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const shot = async (page) => decodePng(await page.screenshot());

test("the first level waits under TAP TO PLAY, and a tap starts play", async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, site.url);
  await waitForLine(page, "Scene loaded: 1 level01", 10_000);
  await page.waitForTimeout(1500);
  const before = await shot(page);
  assert.equal(before.width, 540);
  assert.equal(before.height, 960);
  for (const [what, band, colour, atLeast] of [
    ["title letters", title, white, 1500], ["title outline", title, navy, 1000],
    ["prompt letters", prompt, white, 3500], ["prompt outline", prompt, navy, 2500],
    ["hand", hand, white, 6000], ["hand outline", hand, navy, 1500],
  ])
    assert.ok(countNear(before, band, colour) >= atLeast, `${what}: ${countNear(before, band, colour)} < ${atLeast}`);

  // A finger on the play area, in CSS pixels.
  await page.touchscreen.tap(180, 420);
  await waitForLine(page, "Analytics - LevelStart: ", 5_000);
  await page.waitForTimeout(1000);
  const playing = await shot(page);
  assert.ok(countNear(playing, prompt, navy) < 500, "the prompt is gone once play starts");
  assert.deepEqual(page.gameErrors, []);
  await context.close();
});

test("a mouse click starts play too", async () => {
  const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor });
  const page = await openGame(context, site.url);
  await waitForLine(page, "Scene loaded: 1 level01", 10_000);
  await page.waitForTimeout(1000);
  await page.mouse.click(180, 420);
  await waitForLine(page, "Analytics - LevelStart: ", 5_000);
  await context.close();
});

test("the canvas follows the viewport through a rotation", async () => {
  const context = await browser.newContext(phone);
  const page = await openGame(context, site.url);
  const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(await canvasSize(), [540, 960]);
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForFunction(() => Module.canvas.width === 960 && Module.canvas.height === 540, null, { timeout: 5_000 });
  await page.waitForTimeout(500);
  const landscape = await shot(page);
  assert.equal(landscape.width, 960);
  // The title is drawn again across the wider frame: white letters near the top.
  assert.ok(countNear(landscape, { x0: 0, y0: 0, x1: 960, y1: 140 }, white) >= 1000, "title after rotating");
  await page.setViewportSize(phone.viewport);
  await page.waitForFunction(() => Module.canvas.width === 540 && Module.canvas.height === 960, null, { timeout: 5_000 });
  assert.deepEqual(page.gameErrors, []);
  await context.close();
});

test("the bot wins level 1 and the victory window shows", async () => {
  const context = await browser.newContext(phone);
  // The phone's vibrations, as the page asks for them.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
  });
  const page = await openGame(context, site.url, "?autoplay=bot&attempts=1");
  const report = await waitForLine(page, "Autoplay attempt 1: ", 240_000);
  assert.match(report, /^Autoplay attempt 1: level 1 \(level01\) win in /);
  assert.ok((await gameLog(page)).includes("WinGame"));
  // "LEVEL COMPLETE!" in yellow with a navy outline fades in over the upper middle of the frame.
  const banner = { x0: 60, y0: 170, x1: 480, y1: 320 };
  let letters = 0, outline = 0;
  for (let tries = 0; tries < 10 && !(letters >= 8000 && outline >= 5000); ++tries) {
    await page.waitForTimeout(300);
    const victory = await shot(page);
    letters = countNear(victory, banner, yellow, 20);
    outline = countNear(victory, banner, navy);
  }
  assert.ok(letters >= 8000 && outline >= 5000, `victory banner: ${letters} yellow, ${outline} navy pixels`);
  // The victory window buzzes once, a light impact.
  assert.ok((await page.evaluate(() => vibrations)).some((p) => p.length === 1 && p[0] === 12));
  // The bot closes the attempt with the window's own button, which ends the run.
  await waitForLine(page, "tethrix: finished with exit code 0", 30_000);
  const problems = (await gameLog(page)).filter((l) => l.startsWith("error:"));
  assert.deepEqual(problems, []);
  await context.close();
});

test("the network state comes from the browser", async () => {
  // Three quick headless wins bring an interstitial, whose analytics line tells whether the device was online.
  for (const offline of [false, true]) {
    const context = await browser.newContext(phone);
    const page = await openGame(context, site.url, "?headless&autoplay=bot&attempts=3");
    await context.setOffline(offline);
    const line = await waitForLine(page, "Ads Event: video_ads_available interstitial", 120_000);
    assert.ok(line.endsWith(offline ? " False" : " True"), `${offline ? "offline" : "online"}: ${line}`);
    await context.close();
  }
});

test("preferences survive a reload", async () => {
  const context = await browser.newContext(phone);
  // Winning level 1 stores the next level; the reloaded page starts there.
  const page = await openGame(context, site.url, "?autoplay=win&attempts=1");
  await waitForLine(page, "tethrix: finished with exit code 0", 60_000);
  await page.waitForFunction(() => Module.tethrixStorage && !Module.tethrixStorage.running, null, { timeout: 10_000 });
  await page.goto(site.url);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60_000 });
  await waitForLine(page, "Scene loaded: ", 10_000);
  const loads = (await gameLog(page)).filter((l) => l.startsWith("Scene loaded: "));
  assert.ok(loads.some((l) => l.includes("level02")), loads.join("\n"));
  await context.close();
});

test("--validate runs from the query string", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(site.url + "?validate");
  await waitForLine(page, "tethrix: finished with exit code", 60_000);
  const log = await gameLog(page);
  assert.ok(log.includes("tethrix: finished with exit code 0"), log.join("\n"));
  await context.close();
});
