// Measures the web build in the system's Chromium (software WebGL) at a phone's
// viewport and prints one line per figure:
//   - page load to the first frame, on localhost;
//   - the total download, gzipped as a server would send it;
//   - frame times over ten seconds of the first level, after its first second;
//   - a headless bot run (no drawing, frames back to back), to compare with the
//     native `tethrix --headless --autoplay bot` on the same seed and attempts.
//   node bench/web/measure.mjs [--seed N] [--attempts N]
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { serveSite, launchBrowser, phone, openGame, waitForLine, siteDir } from "../../tests/web/support.mjs";

const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const seed = option("--seed", "1");
const attempts = option("--attempts", "1");

let total = 0;
for (const file of await readdir(siteDir)) {
  const gz = gzipSync(await readFile(join(siteDir, file)), { level: 9 }).length;
  total += gz;
  console.log(`download ${file}: ${(gz / 1e6).toFixed(2)} MB gzipped`);
}
console.log(`download total: ${(total / 1e6).toFixed(2)} MB gzipped`);

const site = await serveSite();
const browser = await launchBrowser();
try {
  const context = await browser.newContext(phone);
  const page = await openGame(context, site.url);
  console.log(`page load to first frame: ${(await page.evaluate(() => Module.firstFrameAt)).toFixed(0)} ms`);
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const start = performance.now();
    let last = 0;
    function tick(now) {
      if (now - start > 1000) {
        if (last) times.push(now - last);
        last = now;
      }
      if (now - start < 11000) requestAnimationFrame(tick);
      else done(times);
    }
    requestAnimationFrame(tick);
  }));
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  const sorted = [...frames].sort((a, b) => a - b);
  console.log(`frames at 360x640 CSS px, 1.5x: ${(1000 / mean).toFixed(1)} fps, median ${sorted[frames.length >> 1].toFixed(1)} ms, ` +
              `worst ${sorted.at(-1).toFixed(1)} ms, ${frames.filter((t) => t > 50).length} of ${frames.length} over 50 ms`);
  await context.close();

  const botContext = await browser.newContext(phone);
  const bot = await botContext.newPage();
  await bot.goto(`${site.url}?headless&autoplay=bot&seed=${seed}&attempts=${attempts}`);
  await bot.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60_000 });
  const started = await bot.evaluate(() => Module.firstFrameAt);
  await waitForLine(bot, "tethrix: finished with exit code", 600_000);
  const ended = await bot.evaluate(() => performance.now());
  const reports = await bot.evaluate(() => tethrixLog.filter((l) => l.startsWith("Autoplay attempt ")));
  for (const r of reports) console.log(r);
  console.log(`headless bot, seed ${seed}, ${attempts} attempt(s): ${((ended - started) / 1000).toFixed(2)} s in the browser`);
  await botContext.close();
} finally {
  await browser.close();
  await site.close();
}
