// The page's rows of bench/floor.py, in headless Chromium: a question file
// chosen in a fresh page, from the chooser's change to the frame painted
// after #messages shows the conversion's end, with the longest task of that
// opening; and the conversion call alone on the file's bytes. Prints
// name=value figures in milliseconds, medians of several runs.
//
//   node bench/page_bench.js PAGE QUESTION-FILE
//
// puppeteer-core is taken from QUIBMAKE_PUPPETEER (a node_modules folder)
// or from build/default/page-test, where the test workflow installs it.
// Exits with 77 when it or Chromium is missing, saying which.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const SKIPPED = 77;
const RUNS = 7;
const CHROMIUM = process.env.QUIBMAKE_CHROMIUM || "/usr/bin/chromium";
const modules = process.env.QUIBMAKE_PUPPETEER ||
    path.join(__dirname, "..", "build", "default", "page-test", "node_modules");

let puppeteer;
try {
  puppeteer = require(path.join(modules, "puppeteer-core"));
} catch {
  console.log(`puppeteer-core is needed in ${modules}: cmake --workflow --preset test installs it`);
  process.exit(SKIPPED);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`${CHROMIUM} is needed: apt-get install chromium`);
  process.exit(SKIPPED);
}
const [builtPage, questionFile] = process.argv.slice(2);
if (!builtPage || !questionFile) {
  console.error("usage: node bench/page_bench.js PAGE QUESTION-FILE");
  process.exit(2);
}

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibmake-page-bench-"));
  let browser;
  try {
    const pagePath = path.join(work, "quibmake.html");
    fs.copyFileSync(builtPage, pagePath);
    const chosen = path.join(work, path.basename(questionFile));
    fs.copyFileSync(questionFile, chosen);
    const args = ["--headless", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", `--user-data-dir=${path.join(work, "profile")}`];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });

    const opening = [];
    const longest = [];
    let page;
    for (let run = 0; run < RUNS; ++run) {
      page = await browser.newPage();
      await page.setViewport({ width: 1100, height: 1200 });
      await page.goto("file://" + pagePath);
      await page.waitForFunction(() => document.body.dataset.ready === "1");
      await page.evaluate(() => {
        // Tasks of 50 ms and more, as Chromium reports them: some only
        // after a while, and so they are collected once more at the end.
        window.longTasks = [];
        const observer = new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) window.longTasks.push(entry);
        });
        observer.observe({ type: "longtask" });
        window.measured = new Promise((resolve) => {
          let began = null;
          document.getElementById("question-file").addEventListener(
              "change", (e) => { began = e.timeStamp; }, { once: true, capture: true });
          const messages = document.getElementById("messages");
          new MutationObserver((m, observer) => {
            if (began === null || !messages.textContent.includes("converted")) return;
            observer.disconnect();
            requestAnimationFrame(() => requestAnimationFrame(() => {
              const opening = performance.now() - began;
              setTimeout(() => {
                window.longTasks.push(...observer.takeRecords());
                const tasks = window.longTasks.filter((t) => t.startTime + t.duration >= began);
                resolve({ opening: opening, longest: Math.max(0, ...tasks.map((t) => t.duration)) });
              }, 500);
            }));
          }).observe(messages, { childList: true, characterData: true, subtree: true });
        });
      });
      // As the chooser gives it: the input's files set, and its change.
      await (await page.$("#question-file")).uploadFile(chosen);
      const figures = await page.evaluate(() => window.measured);
      opening.push(figures.opening);
      longest.push(figures.longest);
      if (run + 1 < RUNS) await page.close();
    }

    // The conversion call alone, on the file's own bytes, in the last page.
    const encoded = fs.readFileSync(questionFile).toString("base64");
    const calls = await page.evaluate((encoded) => {
      const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
      const name = new TextEncoder().encode("quiz.txt\0");
      const namePlace = Module._malloc(name.length);
      const place = Module._malloc(bytes.length);
      Module.HEAPU8.set(name, namePlace);
      Module.HEAPU8.set(bytes, place);
      const spent = [];
      for (let run = 0; run < 11; ++run) {
        const began = performance.now();
        Module._quibmake_convert_bytes(namePlace, place, bytes.length);
        spent.push(performance.now() - began);
      }
      Module._free(place);
      Module._free(namePlace);
      return spent;
    }, encoded);
    console.log(`opening=${median(opening).toFixed(1)} longest_task=${median(longest).toFixed(1)} ` +
                `conversion=${median(calls).toFixed(2)}`);
    console.error(`openings ${opening.map((t) => t.toFixed(0)).join(" ")} ms; longest tasks ` +
                  `${longest.map((t) => t.toFixed(0)).join(" ")} ms; conversions ` +
                  `${calls.map((t) => t.toFixed(2)).join(" ")} ms`);
  } finally {
    if (browser) await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
