// What the browser tests share: a static server for the built page, the
// system's Chromium driven by playwright-core at a phone's viewport, the game's
// log, and PNG pixels.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { accessSync, constants } from "node:fs";
import { extname, join, resolve, delimiter } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

export const siteDir = resolve(process.env.TETHRIX_SITE ?? join(fileURLToPath(new URL(".", import.meta.url)), "../../build-web/site"));

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

/// Serves the site on 127.0.0.1 at a free port; resolves to { url, close }.
export async function serveSite() {
  await stat(join(siteDir, "index.html"));  // fails early when the web build is missing
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = resolve(siteDir, "." + (path === "/" ? "/index.html" : path));
    if (!file.startsWith(siteDir)) return res.writeHead(403).end();
    try {
      const body = await readFile(file);
      res.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream", "cache-control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

/// Chromium from CHROMIUM, or the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

/// Software WebGL 2 and no calls out of this machine. playwright-core adds its own --no-sandbox.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
}

/// A phone: 360x640 CSS pixels at 1.5x, so the canvas has the desktop game's 540x960 frame.
export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };

/// Opens the game in `context` with `query` and waits for its first frame.
export async function openGame(context, url, query = "") {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60_000 });
  page.gameErrors = errors;
  return page;
}

export const gameLog = (page) => page.evaluate(() => tethrixLog.slice());

/// Waits until a log line starts with `prefix`; returns it.
export async function waitForLine(page, prefix, timeout) {
  const handle = await page.waitForFunction((p) => tethrixLog.find((l) => l.startsWith(p)), prefix, { timeout, polling: 250 });
  return handle.jsonValue();
}

/// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) into { width, height, at(x, y) -> [r, g, b] }.
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString("ascii", pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("only RGB or RGBA PNGs");
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  return { width, height, at: (x, y) => pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3) };
}

/// Pixels of `band` ({x0, y0, x1, y1}, end exclusive) within `tolerance` of the colour.
export function countNear(image, band, [r, g, b], tolerance = 12) {
  let n = 0;
  for (let y = band.y0; y < band.y1; ++y)
    for (let x = band.x0; x < band.x1; ++x) {
      const p = image.at(x, y);
      n += Math.abs(p[0] - r) <= tolerance && Math.abs(p[1] - g) <= tolerance && Math.abs(p[2] - b) <= tolerance;
    }
  return n;
}
