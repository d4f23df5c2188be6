// Drives the built page, quibmake.html, in headless Chromium: question files
// go in through the file chooser (opened from the keyboard) and by a drop on
// the drop zone, and the texts, the saved database and the preview are
// compared with what is written out here. The page is copied alone into an
// empty folder first, and any request it makes that is not for a file:,
// data: or blob: address fails the run.
//
//   node page_test.js PAGE
//
// Exits with 77 (skipped) when puppeteer-core (npm ci in this folder) or
// Chromium is missing.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");

const SKIPPED = 77;
const CHROMIUM = process.env.QUIBMAKE_CHROMIUM || "/usr/bin/chromium";

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch {
  console.log("page test skipped: puppeteer-core is not installed (npm ci in tests/web)");
  process.exit(SKIPPED);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`page test skipped: ${CHROMIUM} not found`);
  process.exit(SKIPPED);
}
const builtPage = process.argv[2];
if (!builtPage || !fs.existsSync(builtPage)) {
  console.error(`usage: node page_test.js PAGE (no page at ${builtPage})`);
  process.exit(2);
}

// ---- Expected bytes -------------------------------------------------------

// "44 65 0A" -> the three bytes.
function hex(text) {
  return Buffer.from(text.replace(/\s+/g, ""), "hex");
}

function latin1(text) {
  return Buffer.from(text, "latin1");
}

function be32(value) {
  const out = Buffer.alloc(4);
  out.writeUInt32BE(value);
  return out;
}

// The database the tutor expects for a name and record texts (Buffers),
// from the format's fixed bytes; the worked example pins it down byte by
// byte.
function database(name, texts) {
  const parts = [name, Buffer.alloc(32 - name.length),
                 hex("00000000 33332675 33332675"), Buffer.alloc(16),
                 Buffer.from("QbDbQuib"), Buffer.alloc(8),
                 Buffer.from([texts.length >> 8, texts.length & 0xff])];
  let offset = 80 + 8 * texts.length;
  for (const text of texts) {
    parts.push(be32(offset), Buffer.alloc(4));
    offset += 16 + text.length + 1;
  }
  parts.push(hex("8C 00"));
  for (const text of texts) parts.push(Buffer.alloc(16), text, Buffer.alloc(1));
  return Buffer.concat(parts);
}

// The conversion of "Demo", "2+2?", "4" with CR LF line ends: its bytes
// stand once, written out in the native tests' support header.
function workedExample() {
  const header = fs.readFileSync(path.join(__dirname, "..", "support", "database_bytes.h"),
                                 "latin1");
  const literal = header.match(/DEMO_DATABASE = bytes\(([^;]*)\);/)[1];
  return hex(literal.match(/"[^"]*"/g).map((part) => part.slice(1, -1)).join(""));
}
const DEMO_DATABASE = workedExample();

function numberedLines(count) {
  let lines = "";
  for (let k = 0; k < count; ++k) lines += `${k}\n`;
  return lines;
}

// What the handheld shows for the bytes 0x80 to 0xFF: Windows-1252 up to
// 0x9F, with U+FFFD for the five bytes it leaves out, then ISO-8859-1.
const SHOWN_80_TO_9F =
    "€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFDŽ\uFFFD" +
    "\uFFFD‘’“”•–—˜™š›œ\uFFFDžŸ";
const SHOWN_A0_TO_BF = "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿";
const SHOWN_C0_TO_FF = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";

function byteRange(first, last) {
  const bytes = [];
  for (let b = first; b <= last; ++b) bytes.push(b);
  return Buffer.from(bytes);
}

const HIGH_NAME = Buffer.concat([latin1("Caf\xE9 "), hex("80 81 8D 8F 90 9D 9F A0 FF 01 7F 09 0A")]);
const HIGH_NAME_SHOWN = "Café €\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDŸ\u00A0ÿ??\t";
const HIGH_RECORDS = [byteRange(0x80, 0xBF), byteRange(0xC0, 0xFF), hex("1B 5B 32 4A 7F 0D 41")];
const HIGH_RECORDS_SHOWN = [SHOWN_80_TO_9F + SHOWN_A0_TO_BF, SHOWN_C0_TO_FF, "?[2J??A"];

// The largest question file that is accepted: a name line and 3000 record
// lines of 200 bytes, with CR LF line ends.
const LARGEST_NAME = "Largest quiz 1";
const LARGEST_RECORD = "x".repeat(199) + "y";
const LARGEST_FILE = Buffer.from(LARGEST_NAME + "\r\n" + (LARGEST_RECORD + "\r\n").repeat(3000));
const LARGEST_DATABASE = database(Buffer.from(LARGEST_NAME + "\n"),
                                  Array(3000).fill(Buffer.from(LARGEST_RECORD)));

// ---- Cases ----------------------------------------------------------------

// file: the question file's name and bytes; texts: the whole #messages
// text; saved and database: the saved file's name and bytes, database
// null where no link may be offered;
// preview: the name and the record texts shown, or the refusal's lines.
const CASES = [
  {
    title: "worked example",
    file: ["quiz.txt", hex("44 65 6D 6F 0D 0A 32 2B 32 3F 0D 0A 34")],
    texts: "quiz.txt quiz.pdb Demo\n0\n1\nQuestions converted: 1\n",
    saved: "quiz.pdb",
    database: DEMO_DATABASE,
    preview: { name: "Demo", records: ["2+2?", "4"] },
  },
  {
    title: "name line too long",
    file: ["quiz.txt", Buffer.from("n".repeat(31) + "\nq")],
    texts: "quiz.txt quiz.pdb " + "n".repeat(31) + "\nDatabase name invalid\n",
    database: null,
    refusal: ["Database name invalid", "the name line"],
  },
  {
    title: "empty file",
    file: ["empty.txt", Buffer.alloc(0)],
    texts: "empty.txt empty.pdb Database name invalid\n",
    database: null,
    refusal: ["Database name invalid", "the name line"],
  },
  {
    title: "name of 30 characters and its line feed",
    file: ["quiz.txt", Buffer.from("n".repeat(30) + "\nq")],
    texts: "quiz.txt quiz.pdb " + "n".repeat(30) + "\n0\nQuestions converted: 0\n",
    saved: "quiz.pdb",
    database: database(Buffer.from("n".repeat(30) + "\n"), [Buffer.from("q")]),
    preview: { name: "n".repeat(30), records: ["q"] },
  },
  {
    title: "record line too long",
    file: ["quiz.txt", Buffer.from("N\nq\na\n" + "x".repeat(201) + "\nlast")],
    texts: "quiz.txt quiz.pdb N\n0\n1\n2\nLine data too long at record : 3 \n",
    database: null,
    refusal: ["Line data too long at record : 3 ", "record line 3", "question of question 2"],
  },
  {
    title: "first piece of a 4000-byte line",
    file: ["quiz.txt", Buffer.from("N\nq\n" + "x".repeat(4000) + "\n")],
    texts: "quiz.txt quiz.pdb N\n0\n1\nLine data too long at record : 2 \n",
    database: null,
    refusal: ["Line data too long at record : 2 ", "record line 2", "answer of question 1"],
  },
  {
    title: "too many records",
    file: ["quiz.txt", Buffer.from("N\n" + "r\n".repeat(3001))],
    texts: "quiz.txt quiz.pdb N\n" + numberedLines(3001) + "Too many records (at most 3000)\n",
    database: null,
    refusal: ["Too many records (at most 3000)", "record line 3001"],
  },
  {
    title: "the largest file",
    file: ["largest.txt", LARGEST_FILE],
    texts: `largest.txt largest.pdb ${LARGEST_NAME}\n` + numberedLines(3000) +
           "Questions converted: 1500\n",
    saved: "largest.pdb",
    database: LARGEST_DATABASE,
  },
  {
    title: "bytes 0x80 to 0xFF and control bytes in the name and the records",
    file: ["high.txt", Buffer.concat([HIGH_NAME, HIGH_RECORDS[0], hex("0A"),
                                      HIGH_RECORDS[1], hex("0D 0A"), HIGH_RECORDS[2]])],
    texts: `high.txt high.pdb ${HIGH_NAME_SHOWN}\n0\n1\n2\nQuestions converted: 1\n`,
    saved: "high.pdb",
    database: database(HIGH_NAME, HIGH_RECORDS),
    preview: { name: HIGH_NAME_SHOWN, records: HIGH_RECORDS_SHOWN },
  },
  {
    title: "a question file named quiz.pdb",
    file: ["quiz.pdb", Buffer.from("N\nq\na")],
    texts: "quiz.pdb quiz.pdb N\n0\n1\nQuestions converted: 1\n",
    saved: "quiz.pdb",
    database: database(Buffer.from("N\n"), [Buffer.from("q"), Buffer.from("a")]),
    preview: { name: "N", records: ["q", "a"] },
  },
  {
    title: "cut at the first dot; a name that is not ASCII",
    file: ["Frågor.v2.txt", Buffer.from("Fr\xE5gor\nq\na\nq2", "latin1")],
    texts: "Frågor.v2.txt Frågor.pdb Frågor\n0\n1\n2\nQuestions converted: 1\n",
    saved: "Frågor.pdb",
    database: database(latin1("Fr\xE5gor\n"), [Buffer.from("q"), Buffer.from("a"), Buffer.from("q2")]),
    preview: { name: "Frågor", records: ["q", "a", "q2"] },
  },
  {
    title: "a name without a line feed, and no dot in the file's name",
    file: ["quiz", Buffer.from("Quiz")],
    texts: "quiz quiz.pdb QuizQuestions converted: 0\n",
    saved: "quiz.pdb",
    database: database(Buffer.from("Quiz"), []),
    preview: { name: "Quiz", records: [] },
  },
];

// ---- The browser ----------------------------------------------------------

let browser;
let page;
let session;
let work;
const downloads = new Map();  // guid -> {name, done}
const strayRequests = [];
const pageErrors = [];

// Every request that is not for a file:, data: or blob: address, and every
// error, of the page.
function watched(opened) {
  opened.on("request", (request) => {
    if (!/^(file|data|blob):/.test(request.url())) strayRequests.push(request.url());
  });
  opened.on("pageerror", (error) => pageErrors.push(String(error)));
  opened.on("console", (message) => {
    if (message.type() === "error") pageErrors.push(message.text());
  });
  return opened;
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "quibmake-page-"));
  for (const folder of ["profile", "page", "files", "downloads"])
    fs.mkdirSync(path.join(work, folder));
  // The page alone in an empty folder.
  const pagePath = path.join(work, "page", "quibmake.html");
  fs.copyFileSync(builtPage, pagePath);

  const args = ["--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", `--user-data-dir=${path.join(work, "profile")}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });

  session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {
    behavior: "allowAndName", downloadPath: path.join(work, "downloads"), eventsEnabled: true,
  });
  session.on("Browser.downloadWillBegin", (event) => {
    downloads.set(event.guid, { name: event.suggestedFilename, done: false });
  });
  session.on("Browser.downloadProgress", (event) => {
    if (event.state === "completed" && downloads.has(event.guid))
      downloads.get(event.guid).done = true;
  });

  page = watched(await browser.newPage());
  await page.goto("file://" + pagePath);
  await page.waitForFunction(() => !document.getElementById("question-file").disabled);
});

after(async () => {
  if (browser) await browser.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

function conversions() {
  return page.evaluate(() => Number(document.body.dataset.conversions || 0));
}

async function waitForConversion(count) {
  await page.waitForFunction(
      (expected) => Number(document.body.dataset.conversions || 0) === expected,
      { polling: "mutation", timeout: 60000 }, count);
}

// Through the file chooser, opened with the space bar on the focused input.
async function choose(name, bytes) {
  const file = path.join(work, "files", name);
  fs.writeFileSync(file, bytes);
  const count = await conversions();
  await page.focus("#question-file");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press("Space")]);
  const began = process.hrtime.bigint();
  await chooser.accept([file]);
  await waitForConversion(count + 1);
  // Until the frame after, so that the texts and the quiz are laid out.
  await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => setTimeout(resolve, 0))));
  return Number(process.hrtime.bigint() - began) / 1e6;
}

// As a file manager drops it on the drop zone.
async function drop(name, bytes) {
  const count = await conversions();
  await page.evaluate((name, encoded) => {
    const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    const zone = document.getElementById("drop-zone");
    for (const kind of ["dragenter", "dragover", "drop"])
      zone.dispatchEvent(new DragEvent(kind, { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, name, Buffer.from(bytes).toString("base64"));
  await waitForConversion(count + 1);
}

// Follows the link from the keyboard and gives the saved file's name and
// bytes.
async function save() {
  const known = new Set(downloads.keys());
  await page.focus("#download");
  await page.keyboard.press("Enter");
  const deadline = Date.now() + 30000;
  for (;;) {
    const fresh = [...downloads].find(([guid, d]) => !known.has(guid) && d.done);
    if (fresh) {
      const [guid, d] = fresh;
      return { name: d.name, bytes: fs.readFileSync(path.join(work, "downloads", guid)) };
    }
    assert.ok(Date.now() < deadline, "no download completed");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function check(c) {
  assert.equal(await page.$eval("#messages", (e) => e.textContent), c.texts);
  const links = await page.$$eval("a[download]", (all) => all.map((a) => a.getAttribute("download")));
  if (c.database === null) {
    assert.deepEqual(links, [], "a refusal offers no database");
  } else {
    assert.deepEqual(links, [c.saved]);
    const saved = await save();
    assert.equal(saved.name, c.saved);
    assert.ok(saved.bytes.equals(c.database),
              `saved ${saved.bytes.length} bytes, expected ${c.database.length}`);
  }
  const shown = await page.$eval("#preview", (p) => ({
    text: p.textContent,
    name: p.querySelector("strong")?.textContent ?? null,
    records: [...p.querySelectorAll("dd.record-text")].map((d) => d.textContent),
  }));
  if (c.preview) {
    assert.equal(shown.name, c.preview.name);
    assert.deepEqual(shown.records, c.preview.records);
  }
  if (c.refusal) {
    const [message, ...where] = c.refusal;
    assert.equal(shown.name, null, "a refusal shows no quiz");
    assert.equal(await page.$eval("#preview .refusal", (e) => e.textContent), message);
    for (const words of where) assert.ok(shown.text.includes(words), `preview lacks "${words}"`);
  }
}

for (const c of CASES) {
  test(`file chooser: ${c.title}`, async () => {
    await choose(...c.file);
    await check(c);
  });
}

test("drop zone: the worked example, then a refusal after it", async () => {
  await drop(...CASES[0].file);
  await check(CASES[0]);
  await drop(...CASES[4].file);
  await check(CASES[4]);
});

test("time of the largest file in the page", async () => {
  const times = [];
  for (let run = 0; run < 5; ++run) times.push(await choose("largest.txt", LARGEST_FILE));
  await check(CASES.find((c) => c.title === "the largest file"));
  times.sort((a, b) => a - b);
  // The conversion alone, the call into the WebAssembly and its copies.
  const converting = await page.evaluate((encoded) => {
    const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
    const name = new TextEncoder().encode("largest.txt\0");
    const spent = [];
    for (let run = 0; run < 5; ++run) {
      const began = performance.now();
      const namePlace = Module._malloc(name.length);
      const bytesPlace = Module._malloc(bytes.length);
      Module.HEAPU8.set(name, namePlace);
      Module.HEAPU8.set(bytes, bytesPlace);
      Module._quibmake_convert(namePlace, bytesPlace, bytes.length);
      Module._free(bytesPlace);
      Module._free(namePlace);
      spent.push(performance.now() - began);
    }
    return spent.sort((a, b) => a - b);
  }, LARGEST_FILE.toString("base64"));
  console.log(`largest accepted file (${LARGEST_FILE.length} bytes, database ` +
              `${LARGEST_DATABASE.length} bytes), from choosing it to the texts and the quiz laid out: ` +
              `median ${times[2].toFixed(1)} ms of 5 (${times.map((t) => t.toFixed(1)).join(", ")})`);
  console.log(`of which the conversion in WebAssembly: median ${converting[2].toFixed(1)} ms of 5`);
});

test("every control has a label, and the page works from the keyboard", async () => {
  const unlabelled = await page.$$eval("input, button, select, textarea", (all) =>
      all.filter((e) => e.labels.length === 0 && !e.getAttribute("aria-label")).map((e) => e.outerHTML));
  assert.deepEqual(unlabelled, []);
  assert.ok(await page.$eval("#messages", (e) => e.tagName === "PRE" && e.getAttribute("aria-labelledby")));
  // On a fresh page the first Tab reaches the file chooser; the chooser
  // and the saving were used from the keyboard in every case above.
  const fresh = watched(await browser.newPage());
  await fresh.goto(page.url());
  await fresh.waitForFunction(() => !document.getElementById("question-file").disabled);
  await fresh.keyboard.press("Tab");
  assert.equal(await fresh.evaluate(() => document.activeElement.id), "question-file");
  await fresh.close();
});

test("light and dark follow the system", async () => {
  const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  const light = await background();
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const dark = await background();
  await page.emulateMediaFeatures([]);
  assert.notEqual(light, dark);
});

test("no request but file:, data: and blob:, and no error in the page", () => {
  assert.deepEqual(strayRequests, []);
  assert.deepEqual(pageErrors, []);
});
