// Drives the built page, quibmake.html, in headless Chromium as a user
// would: a quiz typed and pasted into the editor, files opened through the
// file chooser (from the keyboard) and dropped on the page, problems
// activated, both files saved. The texts, the problems at their lines, the
// saved files and the preview are compared with what is written out here,
// and the saved question file is converted by the native quibmake, whose
// database must be the page's byte for byte. The page is copied alone into
// an empty folder first, and any request it makes that is not for a file:,
// data: or blob: address fails the run. It prints the page's timings on
// the largest quiz.
//
//   node page_test.js PAGE QUIBMAKE [FIRST-LAST]
//
// FIRST-LAST runs only the tests numbered FIRST to LAST in this file (from
// 1; "5-" runs the rest) and the last one, which checks the requests and
// errors of those that ran: the test command runs the file in parts of a
// few seconds each, so that it shows progress as it goes.
//
// Exits with 77 (skipped) when puppeteer-core (npm ci) or Chromium is
// missing.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const nodeTest = require("node:test");
const { before, after } = nodeTest;
const assert = require("node:assert/strict");

const SKIPPED = 77;
const CHROMIUM = process.env.QUIBMAKE_CHROMIUM || "/usr/bin/chromium";

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch {
  console.log("page test skipped: puppeteer-core is not installed (npm ci)");
  process.exit(SKIPPED);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`page test skipped: ${CHROMIUM} not found`);
  process.exit(SKIPPED);
}
const [builtPage, nativeQuibmake, partGiven = "1-"] = process.argv.slice(2);
const part = /^([1-9][0-9]*)-([0-9]*)$/.exec(partGiven);
if (!builtPage || !fs.existsSync(builtPage) || !nativeQuibmake || !fs.existsSync(nativeQuibmake) ||
    !part) {
  console.error(`usage: node page_test.js PAGE QUIBMAKE [FIRST-LAST] (given ${process.argv.slice(2)})`);
  process.exit(2);
}

// Whether a test is in the part is known only once every test is
// registered, since the last one always runs.
let registered = 0;
function test(name, ...optionsAndBody) {
  const number = ++registered;
  const body = optionsAndBody.pop();
  nodeTest.test(name, ...optionsAndBody, (t) => {
    const inPart = number >= Number(part[1]) && (part[2] === "" || number <= Number(part[2]));
    if (!inPart && number !== registered) return t.skip("not in this part");
    return body(t);
  });
}

// ---- Expected bytes -------------------------------------------------------

// "44 65 0A" -> the three bytes.
function hex(text) {
  return Buffer.from(text.replace(/\s+/g, ""), "hex");
}

function latin1(text) {
  return Buffer.from(text, "latin1");
}

// The question files and databases of the tests are made natively, in a
// folder of the run's own in the folder it runs in (the test command runs
// it in the build folder), removed at its end.
const work = fs.mkdtempSync(path.join(process.cwd(), "page-test-run-"));
for (const folder of ["profile", "page", "files", "downloads", "native"])
  fs.mkdirSync(path.join(work, folder));

// The native quibmake on a question file, alone in a folder: its database.
function natively(name, bytes) {
  const folder = fs.mkdtempSync(path.join(work, "native", "run-"));
  fs.writeFileSync(path.join(folder, name), bytes);
  execFileSync(nativeQuibmake, [name], { cwd: folder, input: "\n", stdio: ["pipe", "pipe", "pipe"] });
  const made = fs.readdirSync(folder).filter((file) => file.endsWith(".pdb"));
  assert.equal(made.length, 1, `quibmake made ${made.join(", ")}`);
  return fs.readFileSync(path.join(folder, made[0]));
}

// The database that the native quibmake makes for a name line (Buffer, its
// line feed included where it has one) and record texts (Buffers), each
// text ended by CR LF in the question file.
function database(name, texts) {
  return natively("expected.txt", Buffer.concat([name, ...texts.flatMap((text) => [text, hex("0D 0A")])]));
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
assert.ok(database(Buffer.from("Demo\n"), [Buffer.from("2+2?"), Buffer.from("4")]).equals(DEMO_DATABASE),
          "the native quibmake makes the worked example");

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
const LARGEST_DATABASE = natively("largest.txt", LARGEST_FILE);

// ---- Files opened ----------------------------------------------------------

// file: the name and bytes; texts: the whole #messages text; saved and
// database: the saved database's name and bytes, database null where no
// link may be offered; cards: the saved deck's name; problems: words that the listed problems hold, in
// their order (none: nothing listed); preview: the name and the record
// texts shown.
const OPENED = [
  {
    title: "the worked example",
    file: ["quiz.txt", hex("44 65 6D 6F 0D 0A 32 2B 32 3F 0D 0A 34")],
    texts: "quiz.txt quiz.pdb Demo\n0\n1\nQuestions converted: 1\n",
    saved: "quiz.pdb",
    database: DEMO_DATABASE,
    problems: [],
    preview: { name: "Demo", records: ["2+2?", "4"] },
  },
  {
    title: "a name line too long",
    file: ["quiz.txt", Buffer.from("n".repeat(31) + "\nq")],
    texts: "quiz.txt quiz.pdb " + "n".repeat(31) + "\nDatabase name invalid\n",
    database: null,
    problems: ["Line 1: the database name is 31 bytes long, more than the 30 bytes",
               "Line 2: the last question has no answer"],
  },
  {
    title: "an empty file",
    file: ["empty.txt", Buffer.alloc(0)],
    texts: "empty.txt empty.pdb Database name invalid\n",
    database: null,
    problems: ["Line 1: the database name is empty"],
  },
  {
    title: "a name of 30 characters and its line feed",
    file: ["quiz.txt", Buffer.from("n".repeat(30) + "\nq")],
    texts: "quiz.txt quiz.pdb " + "n".repeat(30) + "\n0\nQuestions converted: 0\n",
    saved: "quiz.pdb",
    database: database(Buffer.from("n".repeat(30) + "\n"), [Buffer.from("q")]),
    problems: ["Line 2: the last question has no answer", "Line 2: there are no questions"],
    preview: { name: "n".repeat(30), records: ["q"] },
  },
  {
    title: "a record line too long",
    file: ["quiz.txt", Buffer.from("N\nq\na\n" + "x".repeat(201) + "\nlast")],
    texts: "quiz.txt quiz.pdb N\n0\n1\n2\nLine data too long at record : 3 \n",
    database: null,
    problems: ["Line 4: this line is 201 bytes long, more than the 200 bytes"],
  },
  {
    title: "the first piece of a 4000-byte line",
    file: ["quiz.txt", Buffer.from("N\nq\n" + "x".repeat(4000) + "\n")],
    texts: "quiz.txt quiz.pdb N\n0\n1\nLine data too long at record : 2 \n",
    database: null,
    problems: ["Line 3: this line is 3999 bytes long, more than the 499 bytes",
               "Line 3: the last question has no answer"],
  },
  {
    // The zero byte cuts the name short of its line feed, and the refusal
    // is at the record line after it: line 2, as the editor counts.
    title: "a name cut by a zero byte, then a record line too long",
    file: ["quiz.txt", Buffer.concat([Buffer.from("Na\0me\n", "latin1"), Buffer.from("x".repeat(201) + "\n")])],
    texts: "quiz.txt quiz.pdb Na0\nLine data too long at record : 1 \n",
    database: null,
    problems: ["Line 1, column 3: a zero byte ends this line's text",
               "Line 2: this line is 201 bytes long, more than the 200 bytes",
               "Line 2: the last question has no answer"],
  },
  {
    title: "too many records",
    file: ["quiz.txt", Buffer.from("N\n" + "r\n".repeat(3001))],
    texts: "quiz.txt quiz.pdb N\n" + numberedLines(3001) + "Too many records (at most 3000)\n",
    database: null,
    problems: ["Line 3002: the quiz has 3001 question and answer lines, more than the 3000"],
  },
  {
    title: "the largest file",
    file: ["largest.txt", LARGEST_FILE],
    texts: `largest.txt largest.pdb ${LARGEST_NAME}\n` + numberedLines(3000) +
           "Questions converted: 1500\n",
    saved: "largest.pdb",
    database: LARGEST_DATABASE,
    problems: [],
  },
  {
    // Not UTF-8, so in the handheld's characters; the last record's lone
    // carriage return is a line break in the editor, and the file's own
    // bytes are what is converted.
    title: "bytes 0x80 to 0xFF and control bytes in the name and the records",
    file: ["high.txt", Buffer.concat([HIGH_NAME, HIGH_RECORDS[0], hex("0A"),
                                      HIGH_RECORDS[1], hex("0D 0A"), HIGH_RECORDS[2]])],
    texts: `high.txt high.pdb ${HIGH_NAME_SHOWN}\n0\n1\n2\nQuestions converted: 1\n`,
    saved: "high.pdb",
    database: database(HIGH_NAME, HIGH_RECORDS),
    problems: ["Line 4: the last question has no answer", "Line 4: the file has a carriage return here"],
    preview: { name: HIGH_NAME_SHOWN, records: HIGH_RECORDS_SHOWN },
  },
  {
    title: "cut at the first dot; a name that is not ASCII",
    file: ["Frågor.v2.txt", Buffer.from("Fr\xE5gor\nq\na\nq2", "latin1")],
    texts: "Frågor.v2.txt Frågor.pdb Frågor\n0\n1\n2\nQuestions converted: 1\n",
    saved: "Frågor.pdb",
    database: database(latin1("Fr\xE5gor\n"), [Buffer.from("q"), Buffer.from("a"), Buffer.from("q2")]),
    // The deck is named as the database is.
    cards: "Frågor.tsv",
    problems: ["Line 4: the last question has no answer"],
    preview: { name: "Frågor", records: ["q", "a", "q2"] },
  },
  {
    title: "a name without a line feed, and no dot in the file's name",
    file: ["quiz", Buffer.from("Quiz")],
    texts: "quiz quiz.pdb QuizQuestions converted: 0\n",
    saved: "quiz.pdb",
    database: database(Buffer.from("Quiz"), []),
    problems: ["Line 1: there are no questions"],
    preview: { name: "Quiz", records: [] },
  },
  {
    // quibmake reads one name line of 10 bytes; the editor shows three.
    title: "line ends of carriage returns only",
    file: ["cr.txt", Buffer.from("Name\rq\ra")],
    texts: "cr.txt cr.pdb Name?q?aQuestions converted: 0\n",
    saved: "cr.pdb",
    database: database(Buffer.from("Name\rq\ra"), []),
    problems: ["Line 1: there are no questions", "Line 1: the file's lines end in carriage returns only",
               "Line 1: the file has a carriage return here", "Line 2: the file has a carriage return here"],
  },
  {
    title: "an empty record line and a question without its answer",
    file: ["gap.txt", Buffer.from("N\r\nq\r\n\r\na\r\nq2")],
    texts: "gap.txt gap.pdb N\n0\n1\n2\n3\nQuestions converted: 2\n",
    saved: "gap.pdb",
    database: database(Buffer.from("N\n"), ["q", "", "a", "q2"].map((t) => Buffer.from(t))),
    problems: ["Line 3: an empty line (0 bytes)"],
  },
  {
    title: "UTF-8 without a byte order mark",
    file: ["utf8.txt", Buffer.from("Café\nQuelle ville? å\nParis €\n", "utf8")],
    texts: "utf8.txt utf8.pdb Café\n0\n1\nQuestions converted: 1\n",
    saved: "utf8.pdb",
    database: database(latin1("Caf\xE9\n"), [latin1("Quelle ville? \xE5"), hex("50 61 72 69 73 20 80")]),
    problems: [],
    status: "read as UTF-8",
  },
  {
    title: "UTF-8 with its byte order mark",
    file: ["bom.txt", Buffer.concat([hex("EF BB BF"), Buffer.from("Café\r\nq\r\né", "utf8")])],
    texts: "bom.txt bom.pdb Café\n0\n1\nQuestions converted: 1\n",
    saved: "bom.pdb",
    database: database(latin1("Caf\xE9\n"), [latin1("q"), latin1("\xE9")]),
    problems: [],
    status: "byte order mark dropped",
  },
  {
    title: "UTF-16 with its byte order mark",
    file: ["utf16.txt", Buffer.concat([hex("FF FE"), Buffer.from("Café\r\nq\r\n“a”", "utf16le")])],
    texts: "utf16.txt utf16.pdb Café\n0\n1\nQuestions converted: 1\n",
    saved: "utf16.pdb",
    database: database(latin1("Caf\xE9\n"), [latin1("q"), hex("93 61 94")]),
    problems: [],
    status: "read as UTF-16",
  },
  {
    // A database from quibmake opens as its question file and saves as the
    // same bytes.
    title: "a database from quibmake",
    file: ["deck.pdb", DEMO_DATABASE],
    texts: "deck.txt deck.pdb Demo\n0\n1\nQuestions converted: 1\n",
    editor: "Demo\n2+2?\n4\n",
    fileName: "deck.txt",
    saved: "deck.pdb",
    database: DEMO_DATABASE,
    problems: [],
    preview: { name: "Demo", records: ["2+2?", "4"] },
  },
  {
    // Dates, attributes, IDs and an app info block of its own, which
    // quibmake's database does not keep.
    title: "a database from elsewhere",
    file: ["synced.pdb", (() => {
      const made = database(Buffer.from("Synced\n"), [Buffer.from("Q\r"), Buffer.from("A")]);
      made.writeUInt16BE(0x0008, 32);
      made.writeUInt32BE(0xB0000000, 36);
      made.writeUInt32BE(0x12345678, 68);
      made[78 + 4] = 0x40;
      made[78 + 7] = 0x2A;
      return made;
    })()],
    texts: "synced.txt synced.pdb Synced\n0\n1\nQuestions converted: 1\n",
    // The text's carriage return gets a second, and the editor shows the
    // two as line breaks.
    editor: "Synced\nQ\n\nA\n",
    fileName: "synced.txt",
    saved: "synced.pdb",
    database: database(Buffer.from("Synced\n"), [Buffer.from("Q\r"), Buffer.from("A")]),
    problems: ["Line 2: the file has a carriage return here"],
  },
];

// ---- The browser ----------------------------------------------------------

let browser;
let page;
let session;
let pageAddress;
const downloads = new Map();  // guid -> {name, state}
const strayRequests = [];
const pageErrors = [];
const dialogs = [];
let dialogAnswer = true;

// Every request that is not for a file:, data: or blob: address, every
// error, and every dialog of the page.
function watched(opened) {
  opened.on("request", (request) => {
    if (!/^(file|data|blob):/.test(request.url())) strayRequests.push(request.url());
  });
  opened.on("pageerror", (error) => pageErrors.push(String(error)));
  opened.on("console", (message) => {
    if (message.type() === "error") pageErrors.push(message.text());
  });
  opened.on("dialog", async (dialog) => {
    dialogs.push(dialog.type());
    if (dialogAnswer) await dialog.accept(); else await dialog.dismiss();
  });
  return opened;
}

before(async () => {
  // The page alone in an empty folder.
  const pagePath = path.join(work, "page", "quibmake.html");
  fs.copyFileSync(builtPage, pagePath);
  pageAddress = "file://" + pagePath;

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
    downloads.set(event.guid, { name: event.suggestedFilename, state: "begun" });
  });
  session.on("Browser.downloadProgress", (event) => {
    if (downloads.has(event.guid)) downloads.get(event.guid).state = event.state;
  });
  page = await freshPage();
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function freshPage() {
  const opened = watched(await browser.newPage());
  await opened.setViewport({ width: 1100, height: 1200 });
  await opened.goto(pageAddress);
  await opened.waitForFunction(() => document.body.dataset.ready === "1");
  return opened;
}

// A page of its own for a test, so that what the last one left does not
// count.
async function newPage() {
  if (page) await page.close();
  page = await freshPage();
  dialogAnswer = true;
  return page;
}

const counter = (name) => page.evaluate((n) => Number(document.body.dataset[n] || 0), name);

async function waitFor(name, count) {
  await page.waitForFunction((n, expected) => Number(document.body.dataset[n] || 0) >= expected,
                             { polling: "mutation", timeout: 60000 }, name, count);
}

// The file chooser, opened with the space bar on the focused input. Now
// and then, on a busy machine, headless Chromium opens none for the key: it
// is pressed once more, and that is said.
async function fileChooser() {
  for (let attempt = 1; ; ++attempt) {
    await page.focus("#question-file");
    try {
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
                                           page.keyboard.press("Space")]);
      return chooser;
    } catch (error) {
      if (attempt === 2) throw error;
      console.log("# Space on #question-file opened no file chooser within 10 s; pressed again");
    }
  }
}

// Every text the editor held after a file, a key or a paste, for the
// last test to compose.
const heldTexts = new Set();
async function held() {
  heldTexts.add(await page.$eval("#quiz", (e) => e.value));
}

// A file opened through the file chooser.
async function choose(name, bytes) {
  const file = path.join(work, "files", name);
  fs.writeFileSync(file, bytes);
  const count = await counter("opened");
  const chooser = await fileChooser();
  await chooser.accept([file]);
  await waitFor("opened", count + 1);
  await held();
}

// As a file manager drops a file on the editor.
async function drop(name, bytes) {
  const count = await counter("opened");
  await page.evaluate((name, encoded) => {
    const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    const quiz = document.getElementById("quiz");
    for (const kind of ["dragenter", "dragover", "drop"])
      quiz.dispatchEvent(new DragEvent(kind, { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, name, Buffer.from(bytes).toString("base64"));
  await waitFor("opened", count + 1);
  await held();
}

// Keys typed into the editor, then the check they lead to.
async function type(text) {
  const count = await counter("checks");
  await page.focus("#quiz");
  await page.keyboard.type(text);
  await waitFor("checks", count + 1);
  await settle();
  await held();
}

// Text put in at once at the caret, as a paste or an input method does.
async function paste(text) {
  const count = await counter("checks");
  await page.focus("#quiz");
  await page.keyboard.sendCharacter(text);
  await waitFor("checks", count + 1);
  await settle();
  await held();
}

// The editor's text replaced at once and one input event, as a paste of a
// long text gives: headless Chromium's insertText takes a minute for
// thousands of line breaks, one editing command each.
async function fill(text) {
  const count = await counter("checks");
  await page.$eval("#quiz", (e, text) => {
    e.focus();
    e.value = text;
    e.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
  }, text);
  await waitFor("checks", count + 1);
  await settle();
  await held();
}

// Until the frame after the last check.
async function settle() {
  await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));
}

// Follows the link from the keyboard and gives the saved file's name and
// bytes.
async function save(id) {
  const known = new Set(downloads.keys());
  const fresh = () => [...downloads].filter(([guid]) => !known.has(guid));
  await page.focus("#" + id);
  await page.keyboard.press("Enter");
  const started = Date.now();
  let pressedAgain = false;
  for (;;) {
    const done = fresh().find(([, d]) => d.state === "completed");
    if (done) {
      const [guid, d] = done;
      return { name: d.name, bytes: fs.readFileSync(path.join(work, "downloads", guid)) };
    }
    // Now and then, on a busy machine, headless Chromium starts no
    // download for the key: it is pressed once more, and that is said.
    if (!pressedAgain && fresh().length === 0 && Date.now() - started > 5000) {
      const state = await page.evaluate((id) => [document.getElementById(id).outerHTML,
                                                  document.activeElement.outerHTML], id);
      console.log(`# Enter on #${id} started no download within 5 s; pressed again (${state})`);
      pressedAgain = true;
      await page.focus("#" + id);
      await page.keyboard.press("Enter");
    }
    if (Date.now() - started > 30000) {
      const state = await page.evaluate((id) => [document.getElementById(id).outerHTML,
                                                  document.activeElement.outerHTML], id);
      assert.fail(`no download completed: ${JSON.stringify(fresh())} ${state}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const messages = () => page.$eval("#messages", (e) => e.textContent);
// The rows shown: the page hides the rows it no longer needs.
const problems = () => page.$$eval("#problems li:not([hidden])", (all) => all.map((e) => e.textContent));
const hasHref = (id) => page.$eval("#" + id, (e) => e.hasAttribute("href"));

function expectProblems(listed, expected) {
  assert.equal(listed.length, expected.length, `problems listed: ${JSON.stringify(listed)}`);
  expected.forEach((words, k) => assert.ok(listed[k].startsWith(words), `problem ${k}: "${listed[k]}" lacks "${words}"`));
}

// Both files saved; the question file converted natively gives the very
// database that the page saved.
async function saveBoth(expectedDatabase, savedName) {
  const database = await save("save-database");
  if (savedName) assert.equal(database.name, savedName);
  if (expectedDatabase) {
    assert.ok(database.bytes.equals(expectedDatabase),
              `saved ${database.bytes.length} bytes, expected ${expectedDatabase.length}`);
  }
  const questionFile = await save("save-question-file");
  assert.ok(natively(questionFile.name, questionFile.bytes).equals(database.bytes),
            "the native quibmake makes another database of the saved question file");
  return { database, questionFile };
}

async function check(c) {
  assert.equal(await messages(), c.texts);
  expectProblems(await problems(), c.problems);
  if (c.editor !== undefined) assert.equal(await page.$eval("#quiz", (e) => e.value), c.editor);
  if (c.fileName !== undefined) assert.equal(await page.$eval("#file-name", (e) => e.value), c.fileName);
  if (c.status !== undefined) assert.ok((await page.$eval("#status", (e) => e.textContent)).includes(c.status));
  if (c.database === null) {
    assert.equal(await hasHref("save-database"), false, "a refusal offers no database");
  } else {
    await saveBoth(c.database, c.saved);
  }
  if (c.cards !== undefined) assert.equal((await save("save-cards")).name, c.cards);
  if (c.preview) {
    const shown = await page.evaluate(() => ({
      name: document.querySelector("#preview-name strong")?.textContent ?? null,
      records: [...document.querySelectorAll("#preview-list li:not([hidden]) .record-text")].map((d) => d.textContent),
    }));
    assert.equal(shown.name, c.preview.name);
    const records = c.preview.records.length % 2 === 1
        ? [...c.preview.records, "none: a last line without its answer counts for no question"]
        : c.preview.records;
    assert.deepEqual(shown.records, records);
  }
}

// ---- Tests ------------------------------------------------------------------

test("files opened through the file chooser", async (t) => {
  await newPage();
  for (const c of OPENED) {
    await t.test(c.title, async () => {
      await choose(...c.file);
      await check(c);
    });
  }
});

test("typing and pasting, with accents and Windows-1252's punctuation", async () => {
  await newPage();
  await type("Café\nQuelle ville? å é ü\nParis ");
  await paste("€ “x” – — …");
  const name = latin1("Caf\xE9\n");
  const records = [latin1("Quelle ville? \xE5 \xE9 \xFC"), hex("50 61 72 69 73 20 80 20 93 78 94 20 96 20 97 20 85")];
  assert.equal(await messages(), "quiz.txt quiz.pdb Café\n0\n1\nQuestions converted: 1\n");
  expectProblems(await problems(), []);
  const saved = await saveBoth(database(name, records), "quiz.pdb");
  assert.equal(saved.questionFile.name, "quiz.txt");
  assert.ok(saved.questionFile.bytes.equals(Buffer.concat([latin1("Caf\xE9\r\n"), records[0], hex("0D 0A"), records[1]])));
  // Line numbers beside the three lines.
  assert.deepEqual(await page.$$eval("#gutter div:not([hidden]) .number", (all) => all.map((e) => e.textContent)),
                   ["1", "2", "3"]);
  // An empty last line is no record line.
  await type("\n");
  assert.equal(await messages(), "quiz.txt quiz.pdb Café\n0\n1\nQuestions converted: 1\n");
  expectProblems(await problems(), []);
  // A line near or past its limit shows its size beside it.
  await paste("x".repeat(201) + "\nlast");
  assert.deepEqual(await page.$$eval("#gutter .size.over", (all) => all.map((e) => e.textContent)), ["201/200"]);
});

test("characters outside the handheld's set: one problem a line, measured in the handheld's bytes, some replaced", async () => {
  await newPage();
  await paste("Quiz\nЖ is 日\nan owl: 🦉");
  expectProblems(await problems(), [
    "Line 2, column 1: Ж, 日 (U+0416, U+65E5) are not among the handheld's characters",
    "Line 3, column 9: 🦉 (U+1F989) is not among the handheld's characters",
  ]);
  // Nothing shown as the handheld would garble it, and no database.
  assert.equal(await messages(), "The text holds characters that the handheld does not have (see the problems).\n" +
                                 "There is no database until they are mended.\n");
  assert.equal(await hasHref("save-database"), false);
  assert.ok((await page.$eval("#save-question-file", (e) => e.textContent)).includes("as UTF-8"));
  const saved = await save("save-question-file");
  assert.ok(saved.bytes.equals(Buffer.from("Quiz\r\nЖ is 日\r\nan owl: 🦉", "utf8")));

  // Each character counts one byte: 150 é and one Ж are 151 bytes, which a
  // line may hold; 200 é and one Ж are 201, which it may not.
  await fill("N\n" + "é".repeat(150) + "Ж\na");
  expectProblems(await problems(), ["Line 2, column 151: Ж (U+0416) is not among"]);
  await fill("N\n" + "é".repeat(200) + "Ж\na");
  expectProblems(await problems(), ["Line 2, column 201: Ж (U+0416) is not among",
                                    "Line 2: this line is 201 bytes long, more than the 200 bytes"]);
  assert.deepEqual(await page.$$eval("#gutter .size.over", (all) => all.map((e) => e.textContent)), ["201/200"]);
  // Six Cyrillic letters on one line are one problem; a decomposed é is é.
  await fill("Привет\ne\u0301t\u00E9\nq");
  expectProblems(await problems(), ["Line 1, column 1: П, р, и, в, е, т (U+041F, U+0440, U+0438, U+0432, U+0435, U+0442) are not among"]);
  // U+0958 grows to two characters in NFC, and to twice its UTF-8: the
  // whole text is still checked.
  await fill("Q\n" + "\u0958".repeat(3000) + "\na\nq\n" + "z".repeat(201) + "\na");
  expectProblems(await problems(), ["Line 2, column 1: क, ़ (U+0915, U+093C) are not among",
                                    "Line 2: this line is 3999 bytes long, more than the 499 bytes"]);
  assert.deepEqual(await page.$$eval("#gutter .size.over", (all) => all.map((e) => e.textContent)), ["3999/499", "201/200"]);
  await fill("Caf\u0065\u0301\nq\na");
  expectProblems(await problems(), []);
  assert.equal(await messages(), "quiz.txt quiz.pdb Café\n0\n1\nQuestions converted: 1\n");

  // The characters with a handheld form are replaced at a press, and said;
  // a letter is not guessed. Ctrl+Z takes the replacement back.
  const typographic = "Quiz\u202Fdu jour\nx\u2212y\u2009=\u2010\uFB01\uFF21\u2032\nЖ";
  await fill(typographic);
  assert.equal(await page.$eval("#replace-characters", (e) => e.checkVisibility()), true);
  assert.match(await page.$eval("#replace-characters", (e) => e.textContent), /^Replace 7 characters/);
  await page.click("#replace-characters");
  await settle();
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Quiz\u00A0du jour\nx-y =-fiA'\nЖ");
  assert.match(await page.$eval("#status", (e) => e.textContent), /^Replaced 7 characters/);
  expectProblems(await problems(), ["Line 3, column 1: Ж (U+0416) is not among"]);
  assert.equal(await page.$eval("#replace-characters", (e) => e.checkVisibility()), false);
  await page.focus("#quiz");
  await chord(page, "Control", "z");
  assert.equal(await page.$eval("#quiz", (e) => e.value), typographic);
});

test("refusals and warnings typed into the editor, each at its line; activating one selects it", async () => {
  await newPage();
  const cases = [
    ["N\nq\na\n" + "x".repeat(201) + "\nlast", ["Line 4: this line is 201 bytes long, more than the 200 bytes"]],
    // A line feed alone is a name of one byte, which quibmake takes.
    ["\nq\na", []],
    ["n".repeat(31) + "\nq\na", ["Line 1: the database name is 31 bytes long, more than the 30 bytes"]],
    ["N\n" + "r\n".repeat(3001), ["Line 3002: the quiz has 3001 question and answer lines, more than the 3000"]],
    // The empty line takes the answer's place, so the last answer is left
    // without its question's pair.
    ["N\nq\n\na\nq2\na2", ["Line 3: an empty line (0 bytes)", "Line 6: the last question has no answer"]],
    ["N\nq\na\nq2", ["Line 4: the last question has no answer"]],
    ["N", ["Line 1: there are no questions"]],
    ["N\nq\na", []],
  ];
  for (const [text, expected] of cases) {
    await page.$eval("#quiz", (e) => { e.value = ""; e.focus(); });
    if (text.length > 1000) await fill(text); else await paste(text);
    expectProblems(await problems(), expected);
  }
  // The first case again: Enter on the problem selects line 4.
  await page.$eval("#quiz", (e) => { e.value = ""; });
  await paste("N\nq\na\n" + "x".repeat(201) + "\nlast");
  await page.focus("#problems li:not([hidden]) button:not([hidden])");
  await page.keyboard.press("Enter");
  const selected = await page.$eval("#quiz", (e) => [e.selectionStart, e.selectionEnd, document.activeElement === e]);
  assert.deepEqual(selected, [6, 6 + 201, true]);
  // An empty editor lists nothing and prints nothing.
  await page.$eval("#quiz", (e) => { e.value = "x"; e.focus(); e.setSelectionRange(1, 1); });
  const count = await counter("checks");
  await page.keyboard.press("Backspace");
  await waitFor("checks", count + 1);
  assert.equal(await messages(), "");
  expectProblems(await problems(), []);
});

test("the file's own bytes are converted until the text is edited", async () => {
  await newPage();
  const bytes = Buffer.concat([latin1("Caf\xE9\r\nq\rr\r\na\x00b\r\nlast\x1Aafter")]);
  await drop("own.txt", bytes);
  const own = natively("own.txt", bytes);
  expectProblems(await problems(), ["Line 2: the file has a carriage return here",
                                    "Line 4, column 2: a zero byte", "Line 5: the last question has no answer",
                                    "Line 5: the byte 0x1A ends the text"]);
  const first = await save("save-database");
  assert.ok(first.bytes.equals(own));
  const kept = await save("save-question-file");
  assert.ok(kept.bytes.equals(bytes), "the unedited file is saved as it came");
  // Edited, the editor's text is what is converted.
  await page.$eval("#quiz", (e) => e.setSelectionRange(e.value.length, e.value.length));
  await type("!");
  await saveBoth(null);
});

test("a malformed database is refused as quibdump refuses it, and the editor keeps its text", async () => {
  await newPage();
  await paste("Mine\nq\na");
  await choose("broken.pdb", Buffer.from("N\nq"));
  assert.match(await page.$eval("#status", (e) => e.textContent), /quibdump: broken\.pdb: too short for a database header/);
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Mine\nq\na");
  assert.equal(await messages(), "quiz.txt quiz.pdb Mine\n0\n1\nQuestions converted: 1\n");
});

test("a name that starts with a dot never saves as a bare pdb", async () => {
  await newPage();
  await paste("N\nq\na");
  for (const [name, echo, saved] of [[".hidden.txt", ".hidden.txt .hidden.pdb", "hidden.pdb"],
                                     ["...", "... ....pdb", "quiz.pdb"]]) {
    await page.$eval("#file-name", (e) => { e.value = ""; e.focus(); });
    const count = await counter("checks");
    await page.keyboard.type(name);
    await waitFor("checks", count + 1);
    await settle();
    assert.ok((await messages()).startsWith(echo + " N\n"));
    const database = await save("save-database");
    assert.equal(database.name, saved);
  }
});

test("only the newest file's outcome is shown; a read failure clears the last one", async () => {
  await newPage();
  await paste("Old\nq\na");
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    const slow = new File(["Slow\nq\na"], "slow.txt");
    const read = slow.arrayBuffer.bind(slow);
    slow.arrayBuffer = () => new Promise((resolve) => setTimeout(() => resolve(read()), 300));
    const quick = new File(["Quick\nq\na"], "quick.txt");
    for (const file of [slow, quick]) {
      const one = new DataTransfer();
      one.items.add(file);
      document.getElementById("quiz").dispatchEvent(
          new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: one }));
    }
  });
  await waitFor("opened", 1);
  await new Promise((resolve) => setTimeout(resolve, 600));
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Quick\nq\na");
  assert.equal(await messages(), "quick.txt quick.pdb Quick\n0\n1\nQuestions converted: 1\n");

  await page.evaluate(() => {
    const failing = new File(["x"], "folder");
    failing.arrayBuffer = () => Promise.reject(new DOMException("The file could not be read.", "NotReadableError"));
    const one = new DataTransfer();
    one.items.add(failing);
    document.getElementById("quiz").dispatchEvent(
        new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: one }));
  });
  await waitFor("opened", 2);
  assert.match(await page.$eval("#status", (e) => e.textContent), /^Could not read folder: The file could not be read/);
  assert.equal(await messages(), "");
  assert.equal(await hasHref("save-database"), false);
  assert.equal(await hasHref("save-question-file"), false);
});

test("work is not lost: opening over unsaved text asks first, and so does leaving", async () => {
  await newPage();
  await type("Unsaved\nq\na");
  dialogs.length = 0;
  dialogAnswer = false;
  const count = await counter("opened");
  const file = path.join(work, "files", "other.txt");
  fs.writeFileSync(file, "Other\nq\na");
  const chooser = await fileChooser();
  await chooser.accept([file]);
  await page.waitForFunction(() => true);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(dialogs, ["confirm"]);
  assert.equal(await counter("opened"), count);
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Unsaved\nq\na");
  dialogAnswer = true;
  await page.reload();
  assert.deepEqual(dialogs, ["confirm", "beforeunload"]);
});

// Saving the question file is what makes the work safe: afterwards neither
// opening another file nor leaving asks. Once, that state was never
// cleared, and no test saw it.
test("once the question file is saved, opening another file and leaving ask nothing", async () => {
  await newPage();
  await type("Saved\nq\na");
  await save("save-question-file");
  dialogs.length = 0;
  await choose("another.txt", Buffer.from("Another\nq\na"));
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Another\nq\na");
  await page.reload();
  assert.deepEqual(dialogs, []);
});

test("the page from the keyboard alone, with accessible names", async () => {
  await newPage();
  const unnamed = await page.$$eval("input, button, select, textarea", (all) =>
      all.filter((e) => e.checkVisibility() && e.labels.length === 0 && !e.getAttribute("aria-label") &&
                        !(e.tagName === "BUTTON" && e.textContent.trim() !== "")).map((e) => e.outerHTML));
  assert.deepEqual(unnamed, []);
  const order = [];
  for (let k = 0; k < 5; ++k) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["question-file", "file-name", "start-example", "new-quiz", "quiz"]);
  await page.keyboard.type("Keys\nq\n" + "x".repeat(201) + "\n");
  await settle();
  // Tab leaves the editor for the two links, then the problem.
  const after = [];
  for (let k = 0; k < 2; ++k) {
    await page.keyboard.press("Tab");
    after.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
  }
  assert.deepEqual(after, ["save-question-file", "BUTTON"]);
  await page.keyboard.press("Enter");
  assert.deepEqual(await page.$eval("#quiz", (e) => [e.selectionStart, e.selectionEnd]), [7, 208]);
});

test("the preview numbers its questions and lays out one page of them", async () => {
  await newPage();
  await choose("largest.txt", LARGEST_FILE);
  const shown = () => page.$$eval("#preview-list li:not([hidden]) .number", (all) => all.map((e) => {
    const box = e.getBoundingClientRect();
    return [e.textContent, box.width > 0 && box.height > 0];
  }));
  const first = await shown();
  assert.equal(first.length, 50);
  assert.deepEqual(first[0], ["Question 1", true]);
  assert.deepEqual(first[49], ["Question 50", true]);
  await page.click("#next-page");
  assert.deepEqual((await shown())[0], ["Question 51", true]);
  assert.equal(await page.$eval("#page-shown", (e) => e.textContent), "Questions 51 to 100 of 1500");
});

test("the faults mended: the database's own name, files that are UTF-16 or too large, failures said as they are", async () => {
  await newPage();
  await paste("N\nq\na");
  // quiz.pdb as the question file's name: the program's own refusal, and
  // neither file saved under it.
  for (const name of ["quiz.pdb", "QUIZ.PDB"]) {
    await page.$eval("#file-name", (e) => { e.value = ""; e.focus(); });
    const count = await counter("checks");
    await page.keyboard.type(name);
    await waitFor("checks", count + 1);
    await settle();
    assert.equal(await messages(), "Output file would overwrite input file\n");
    assert.equal(await hasHref("save-database"), false);
    assert.equal(await hasHref("save-question-file"), false);
  }
  await page.$eval("#file-name", (e) => { e.value = "quiz.txt"; e.dispatchEvent(new Event("input")); });

  // UTF-16 without its byte order mark, either way round.
  for (const [name, bytes] of [["le.txt", Buffer.from("Café\r\nq\r\na", "utf16le")],
                               ["be.txt", Buffer.from("Café\r\nq\r\na", "utf16le").swap16()]]) {
    await choose(name, bytes);
    assert.match(await page.$eval("#status", (e) => e.textContent), /read as UTF-16: it has no byte order mark/);
    assert.equal(await page.$eval("#quiz", (e) => e.value), "Café\nq\na");
    assert.equal(await messages(), `${name} ${name.replace(".txt", ".pdb")} Café\n0\n1\nQuestions converted: 1\n`);
  }

  // A file longer than any question file that converts is refused at once,
  // and the editor keeps its text.
  const before = await page.$eval("#quiz", (e) => e.value);
  const began = Date.now();
  await choose("huge.txt", Buffer.alloc(20 * 1000 * 1000, "x"));
  const spent = Date.now() - began;
  assert.match(await page.$eval("#status", (e) => e.textContent),
               /^Did not open huge\.txt: its text is 20000000 bytes long, more than the 12004000 bytes/);
  assert.equal(await page.$eval("#quiz", (e) => e.value), before);
  console.log(`# a 20 MB file refused in ${spent} ms, from the key that opened the chooser`);

  // An exception in a check is said as what it is.
  await page.evaluate(() => { Module._quibmake_convert_text = () => { throw new TypeError("a test's own failure"); }; });
  await type("!");
  assert.equal(await page.$eval("#status", (e) => e.textContent), "The check failed: a test's own failure.");
});

test("the newest edit or file wins: no check between a file read and the editor filled", async () => {
  await newPage();
  for (let run = 0; run < 20; ++run) {
    await page.$eval("#quiz", (e) => { e.value = "Old\nq\na"; e.dispatchEvent(new InputEvent("input", { bubbles: true })); });
    const count = await counter("opened");
    // An edit queues its check, and a file is dropped at once after it.
    await page.evaluate((run) => {
      const quiz = document.getElementById("quiz");
      quiz.value = "Edited\nq\na";
      quiz.dispatchEvent(new InputEvent("input", { bubbles: true }));
      const one = new DataTransfer();
      one.items.add(new File([`New${run}\nq\na`], `new${run}.txt`));
      quiz.dispatchEvent(new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: one }));
    }, run);
    await waitFor("opened", count + 1);
    await settle();
    assert.equal(await messages(), `new${run}.txt new${run}.pdb New${run}\n0\n1\nQuestions converted: 1\n`);
    const saved = await save("save-question-file");
    assert.ok(saved.bytes.equals(Buffer.from(`New${run}\nq\na`)), `run ${run}: ${saved.bytes}`);
  }
});

test("a file not opened after all leaves the one being read to go on, and checks go on after it", async () => {
  await newPage();
  dialogAnswer = false;
  await page.evaluate(() => {
    const slow = new File(["Slow\nq\na"], "slow.txt");
    const read = slow.arrayBuffer.bind(slow);
    slow.arrayBuffer = () => new Promise((resolve) => setTimeout(() => resolve(read()), 300));
    const one = new DataTransfer();
    one.items.add(slow);
    document.getElementById("quiz").dispatchEvent(
        new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: one }));
  });
  // Typed while it is read, then another file dropped and not opened.
  await page.focus("#quiz");
  await page.keyboard.type("Typed");
  await page.evaluate(() => {
    const other = new DataTransfer();
    other.items.add(new File(["Other\nq\na"], "other.txt"));
    document.getElementById("quiz").dispatchEvent(
        new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: other }));
  });
  await waitFor("opened", 1);
  await settle();
  assert.equal(await messages(), "slow.txt slow.pdb Slow\n0\n1\nQuestions converted: 1\n");
  await page.$eval("#quiz", (e) => e.setSelectionRange(4, 4));
  await type("er");
  assert.equal(await messages(), "slow.txt slow.pdb Slower\n0\n1\nQuestions converted: 1\n");
});

test("without WebAssembly or JavaScript the page says what it needs, and what to use instead", async () => {
  if (page) await page.close();
  // Not watched: Emscripten's own loader, after the page's script, fails
  // without WebAssembly.
  page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(pageAddress);
  assert.match(await page.$eval("#status", (e) => e.textContent),
               /needs JavaScript and WebAssembly.*command-line program quibmake/);
  await page.close();
  page = watched(await browser.newPage());
  await page.setJavaScriptEnabled(false);
  await page.goto(pageAddress);
  assert.match(await page.$eval("noscript", (e) => e.textContent), /needs JavaScript and WebAssembly/);
  await page.close();
  page = await freshPage();
});

test("Ctrl+S saves the question file, not the page", async () => {
  await newPage();
  await type("Keys\nq\na");
  const known = new Set(downloads.keys());
  await page.focus("#quiz");
  await chord(page, "Control", "s");
  for (let waited = 0; waited < 10000 && ![...downloads.keys()].some((g) => !known.has(g) && downloads.get(g).state === "completed"); waited += 50)
    await new Promise((resolve) => setTimeout(resolve, 50));
  const [guid, saved] = [...downloads].find(([g, d]) => !known.has(g) && d.state === "completed");
  assert.equal(saved.name, "quiz.txt");
  assert.ok(fs.readFileSync(path.join(work, "downloads", guid)).equals(Buffer.from("Keys\r\nq\r\na")));
});

// A quiz with no database yet (a character the handheld lacks) is printed
// from the editor's lines: the line feed after the last line adds no
// question, as it adds no record.
test("printed without a database: no empty question after the last line feed", async () => {
  await newPage();
  await fill("Quiz \u0416\nWhat is 2+2?\n4\nAnd 3+3?\n6\n");
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  await page.emulateMediaType("print");
  const printed = await page.evaluate(() => ({
    name: document.querySelector("#printed h1").textContent,
    questions: [...document.querySelectorAll("#printed li")].map((li) => li.innerText),
  }));
  await page.emulateMediaType(null);
  assert.equal(printed.name, "Quiz \u0416");
  assert.deepEqual(printed.questions, ["Question\nWhat is 2+2?\nAnswer\n4", "Question\nAnd 3+3?\nAnswer\n6"]);
});

test("what an editor has: an example, a new quiz, printing, the count of problems said, a narrow screen", async () => {
  await newPage();
  const example = fs.readFileSync(path.join(__dirname, "..", "..", "examples", "capitals.txt"), "utf8");
  await page.click("#start-example");
  await settle();
  assert.equal(await page.$eval("#quiz", (e) => e.value), example);
  assert.equal(await messages(), "quiz.txt quiz.pdb Capitals of Europe\n" + numberedLines(8) + "Questions converted: 4\n");
  // Printed: the name, then every question and its answer, and no control.
  await page.emulateMediaType("print");
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  const printed = await page.evaluate(() => ({
    name: document.querySelector("#printed h1").textContent,
    questions: [...document.querySelectorAll("#printed li")].map((li) => li.innerText),
    controls: [...document.querySelectorAll("textarea, input, button, a")].filter((e) => e.checkVisibility()).length,
  }));
  await page.emulateMediaType(null);
  assert.equal(printed.name, "Capitals of Europe");
  assert.deepEqual(printed.questions, ["France?\nParis", "Italy?\nRome", "Norway?\nOslo", "Portugal?\nLisbon"].map(
      (pair) => "Question\nWhat is the capital of " + pair.replace("\n", "\nAnswer\n")));
  assert.equal(printed.controls, 0);
  // New quiz empties the editor, after asking since the example was
  // edited; Ctrl+Z brings it back, and the example once more.
  await page.$eval("#quiz", (e) => e.setSelectionRange(e.value.length, e.value.length));
  await type("!");
  dialogs.length = 0;
  await page.click("#new-quiz");
  await settle();
  assert.deepEqual(dialogs, ["confirm"]);
  assert.equal(await page.$eval("#quiz", (e) => e.value), "");
  await page.focus("#quiz");
  assert.equal(await pressesUntil(page, example + "!", "Control", "z"), 1);
  assert.equal(await pressesUntil(page, example, "Control", "z"), 1);
  assert.equal(await pressesUntil(page, "", "Control", "z"), 1);

  // The count of problems, in a live region.
  await type("N\nq\n\na\nq2");
  await new Promise((resolve) => setTimeout(resolve, 1100));
  assert.equal(await page.$eval("#problems-count", (e) => [e.textContent, e.getAttribute("aria-live")].join(" ")),
               "1 problem. polite");

  // At 360 px the editor's text keeps most of its width.
  await page.setViewport({ width: 360, height: 740 });
  const [text, editor] = await page.evaluate(() => [document.getElementById("quiz").getBoundingClientRect().width,
                                                    document.querySelector(".editor").getBoundingClientRect().width]);
  console.log(`# at 360 px: the editor's text ${text.toFixed(0)} of ${editor.toFixed(0)} px`);
  assert.ok(text >= 0.8 * editor, `${text} of ${editor}`);
});

// Ctrl (or Cmd) with a key, in the page that has the focus.
async function chord(tab, ...keys) {
  for (const key of keys.slice(0, -1)) await tab.keyboard.down(key);
  await tab.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await tab.keyboard.up(key);
}

// Presses the chord until the editor holds `until`, and gives how many
// presses it took (at most 80).
async function pressesUntil(tab, until, ...keys) {
  for (let presses = 1; presses <= 80; ++presses) {
    await chord(tab, ...keys);
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    if (await tab.$eval("#quiz", (e) => e.value) === until) return presses;
  }
  return Infinity;
}

test("undo and redo go in the steps of a plain textarea", async () => {
  const typed = ["Capitals", "Enter", "What is the capital of France?"];
  const whole = "Capitals\nWhat is the capital of France?";
  // Then Backspace three times and a text put in at once, as a paste.
  const edited = "Capitals\nWhat is the capital of Fran, Peru?";
  const steps = {};
  await newPage();
  const plain = watched(await browser.newPage());
  await plain.goto("data:text/html;charset=utf-8," + encodeURIComponent("<!doctype html><textarea id=quiz></textarea>"));
  for (const [who, tab] of [["page", page], ["plain", plain]]) {
    await tab.bringToFront();
    await tab.focus("#quiz");
    for (const part of typed) {
      if (part === "Enter") await tab.keyboard.press("Enter", { delay: 120 });
      else await tab.keyboard.type(part, { delay: 120 });
    }
    assert.equal(await tab.$eval("#quiz", (e) => e.value), whole);
    for (let k = 0; k < 3; ++k) await tab.keyboard.press("Backspace", { delay: 120 });
    await tab.keyboard.sendCharacter(", Peru?");
    assert.equal(await tab.$eval("#quiz", (e) => e.value), edited);
    steps[who] = {
      toTyped: await pressesUntil(tab, whole, "Control", "z"),
      undo: await pressesUntil(tab, "", "Control", "z"),
      redo: await pressesUntil(tab, whole, "Control", "Shift", "Z"),
    };
    await pressesUntil(tab, "", "Control", "z");
    steps[who].redoY = await pressesUntil(tab, whole, "Control", "y");
  }
  await plain.close();
  await page.bringToFront();
  console.log(`# undo steps for ${JSON.stringify(whole)}: page ${JSON.stringify(steps.page)}, ` +
              `plain textarea ${JSON.stringify(steps.plain)}`);
  assert.ok(steps.page.toTyped <= steps.plain.toTyped + 1, JSON.stringify(steps));
  assert.ok(steps.page.undo <= steps.plain.undo + 1, JSON.stringify(steps));
  assert.ok(steps.page.redo <= steps.plain.redo + 1, JSON.stringify(steps));
  assert.ok(steps.page.redoY <= steps.plain.undo + 1, JSON.stringify(steps));
  // The messages follow the text undone.
  assert.equal(await messages(), "quiz.txt quiz.pdb Capitals\n0\nQuestions converted: 0\n");

  // A file opened is one step, back to the text before it, small or the
  // largest; and forward again.
  for (const [name, bytes, shown] of [["small.txt", Buffer.from("Small\r\nq\r\na"), "Small\nq\na"],
                                      ["largest.txt", LARGEST_FILE, null]]) {
    await choose(name, bytes);
    const opened = await page.$eval("#quiz", (e) => e.value);
    if (shown !== null) assert.equal(opened, shown);
    await page.focus("#quiz");
    assert.equal(await pressesUntil(page, whole, "Control", "z"), 1);
    await settle();
    // The file's name goes back with its text, and comes again with it.
    assert.equal(await messages(), "quiz.txt quiz.pdb Capitals\n0\nQuestions converted: 0\n");
    assert.equal(await pressesUntil(page, opened, "Control", "Shift", "Z"), 1);
    await settle();
    assert.ok((await messages()).startsWith(`${name} ${name.replace(".txt", ".pdb")} `));
    assert.ok((await save("save-question-file")).bytes.equals(bytes), "the file's own bytes are saved again");
    await page.focus("#quiz");
    await pressesUntil(page, whole, "Control", "z");
  }
});

// Starts a stopwatch in the page: from the next `event` on the element
// `id` to the next change of the element `watched` (its text, or one of
// its attributes). It is set before the event is caused, and the figure
// is taken with the function it gives.
async function stopwatch(id, event, watched, attribute) {
  await page.evaluate((id, event, watched, attribute) => {
    window.measured = new Promise((resolve) => {
      let began = null;
      document.getElementById(id).addEventListener(event, (e) => { began = e.timeStamp; },
                                                   { once: true, capture: true });
      const options = attribute ? { attributes: true, attributeFilter: [attribute] }
                                : { childList: true, characterData: true, subtree: true };
      const target = watched === "body" ? document.body : document.getElementById(watched);
      new MutationObserver((m, observer) => {
        if (began === null) return;
        observer.disconnect();
        resolve(performance.now() - began);
      }).observe(target, options);
    });
  }, id, event, watched, attribute);
  return () => page.evaluate(() => window.measured);
}

test("timings on the largest quiz", async () => {
  await newPage();
  const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
  const shownTimes = (times) => times.map((t) => t.toFixed(1)).join(", ");

  // From the chooser's change to the messages shown: the files alternate,
  // so that each shows new messages.
  const opening = [];
  for (let run = 0; run < 7; ++run) {
    const taken = await stopwatch("question-file", "change", "messages");
    await choose(run % 2 === 0 ? "largest.txt" : "largest2.txt", LARGEST_FILE);
    opening.push(await taken());
  }
  assert.equal(await messages(), `largest.txt largest.pdb ${LARGEST_NAME}\n` + numberedLines(3000) +
               "Questions converted: 1500\n");

  // From the keydown of one character typed to the frame painted with it,
  // beside a plain textarea that holds the same text, in a page of its own
  // of the same size: in the name line, and in record line 1500.
  const text = await page.$eval("#quiz", (e) => e.value);
  const plain = watched(await browser.newPage());
  await plain.setViewport({ width: 1100, height: 1200 });
  await plain.goto("data:text/html;charset=utf-8," + encodeURIComponent(
      "<!doctype html><textarea id=quiz wrap=off spellcheck=false style='width:50rem;height:24rem;" +
      "font:14px/20px monospace'></textarea>"));
  await plain.$eval("#quiz", (e, text) => { e.value = text; }, text);
  const lineStart = (line) => text.split("\n").slice(0, line - 1).join("\n").length + (line > 1 ? 1 : 0);
  const figures = {};
  // The keys alternate between the two, so that what else the machine
  // does falls on both alike.
  for (const [where, caret] of [["name line", 5], ["record line 1500", lineStart(1501)]]) {
    for (const tab of [page, plain])
      await tab.$eval("#quiz", (e, caret) => { e.focus(); e.setSelectionRange(caret, caret); }, caret);
    figures[where + ", page"] = [];
    figures[where + ", plain textarea"] = [];
    for (let run = 0; run < 16; ++run) {
      for (const [who, tab] of [["page", page], ["plain textarea", plain]]) {
        await tab.bringToFront();
        await tab.evaluate(() => {
          window.keyToFrame = new Promise((resolve) => {
            document.addEventListener("keydown", () => {
              const began = performance.now();
              requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - began)));
            }, { once: true, capture: true });
          });
        });
        await tab.keyboard.type("z");
        const taken = await tab.evaluate(() => window.keyToFrame);
        await tab.keyboard.press("Backspace");
        await tab.evaluate(() => new Promise((resolve) =>
            requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 20)))));
        // The first key scrolls the caret into view, and counts for nothing.
        if (run > 0) figures[where + ", " + who].push(taken);
      }
    }
  }
  await plain.close();
  await page.bringToFront();
  assert.equal(await page.$eval("#quiz", (e) => e.value), text);
  assert.ok((await messages()).endsWith("Questions converted: 1500\n"));

  // The conversion call alone, on the editor's text.
  const calling = await page.evaluate(() => {
    const text = document.getElementById("quiz").value;
    const encoder = new TextEncoder();
    const name = encoder.encode("largest.txt\0");
    const namePlace = Module._malloc(name.length);
    const place = Module._malloc(3 * text.length + 1);
    Module.HEAPU8.set(name, namePlace);
    const size = encoder.encodeInto(text, Module.HEAPU8.subarray(place, place + 3 * text.length + 1)).written;
    const spent = [];
    for (let run = 0; run < 11; ++run) {
      const began = performance.now();
      Module._quibmake_convert_text(namePlace, place, size);
      spent.push(performance.now() - began);
    }
    Module._free(place);
    Module._free(namePlace);
    return spent;
  });
  console.log(`largest accepted quiz (${LARGEST_FILE.length} bytes, database ${LARGEST_DATABASE.length} bytes):`);
  console.log(`  file chosen to #messages shown: median ${median(opening).toFixed(1)} ms of 7 (${shownTimes(opening)})`);
  for (const where of ["name line", "record line 1500"]) {
    const own = figures[where + ", page"];
    const plainTimes = figures[where + ", plain textarea"];
    console.log(`  keydown to the frame painted, ${where}: page median ${median(own).toFixed(1)} ms ` +
                `(${shownTimes(own)}), plain textarea median ${median(plainTimes).toFixed(1)} ms ` +
                `(${shownTimes(plainTimes)}), ${(median(own) / median(plainTimes)).toFixed(2)} x`);
  }
  console.log(`  the conversion call alone: median ${median(calling).toFixed(2)} ms of 11`);
});

// ---- Flashcards -----------------------------------------------------------

// An Anki export with its header lines and HTML, and the quiz it imports.
const ANKI_DECK =
    "#separator:tab\n#html:true\n#notetype column:1\n#deck:Geography::Capitals\n" +
    "#columns:Notetype\tFront\tBack\tExtra\n" +
    "Basic\tCapital of <b>France</b>?\t<div>Paris</div><div>on the Seine</div>\tyes\n" +
    "Basic\t&quot;Caf&eacute;&quot; city\tVienna <img src=\"w.jpg\">[sound:w.mp3]\t\n";
const ANKI_QUIZ = "Capitals\nCapital of France?\nParis on the Seine\n\"Café\" city\nVienna";

const shownOffer = () => page.evaluate(() => ({
  shown: document.getElementById("import").checkVisibility(),
  controls: document.getElementById("import-controls").checkVisibility(),
  summary: document.getElementById("import-summary").textContent,
  field: document.getElementById("field-separator").value,
  card: document.getElementById("card-separator").value,
}));

async function typeSeparator(id, text) {
  await page.$eval("#" + id, (e, text) => {
    e.focus();
    e.value = text;
    e.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText" }));
  }, text);
  await settle();
}

async function pressButton(id) {
  const count = await counter("checks");
  await page.focus("#" + id);
  await page.keyboard.press("Enter");
  if (id === "import-cards") await waitFor("checks", count + 1);
  await settle();
}

test("flashcards: a deck offered, never imported unasked; imported, undone, kept; saved as a deck", async () => {
  await newPage();
  await choose("export.txt", Buffer.from(ANKI_DECK));
  // Offered with what was read; the editor holds the file as it stands.
  let offer = await shownOffer();
  assert.equal(offer.shown, true);
  assert.equal(offer.field, "tab");
  assert.equal(offer.card, "newline");
  assert.equal(offer.summary, "This looks like flashcards: 2 cards, with tab between question and answer and " +
               "newline between cards. 1. Capital of France? \u2192 Paris on the Seine; " +
               "2. \"Café\" city \u2192 Vienna. Import them as a quiz named Capitals, or keep the text as it is.");
  assert.equal(await page.$eval("#quiz", (e) => e.value), ANKI_DECK);

  // A changed separator reads the deck again.
  await typeSeparator("field-separator", ";");
  offer = await shownOffer();
  assert.ok(offer.summary.startsWith("This looks like flashcards: 2 cards, with \u201C;\u201D between question"),
            offer.summary);
  await typeSeparator("field-separator", "\\t");
  assert.ok((await shownOffer()).summary.includes("1. Capital of France? \u2192 Paris on the Seine"));

  // Imported: the editor holds the quiz, checked as any other, named for
  // the deck; the summary says what changed.
  await pressButton("import-cards");
  assert.equal(await page.$eval("#quiz", (e) => e.value), ANKI_QUIZ);
  assert.equal(await page.$eval("#file-name", (e) => e.value), "Capitals.txt");
  offer = await shownOffer();
  assert.equal(offer.controls, false);
  assert.equal(offer.summary, "Imported 2 cards as the quiz Capitals: HTML removed from 2 cards; " +
               "2 media references dropped; 1 field of further columns dropped (Extra). Ctrl+Z undoes the import.");
  assert.equal(await messages(), "Capitals.txt Capitals.pdb Capitals\n0\n1\n2\n3\nQuestions converted: 2\n");
  expectProblems(await problems(), []);

  // Saved as a deck: UTF-8, Anki's header, question, tab, answer, a line
  // feed each.
  const saved = await save("save-cards");
  assert.equal(saved.name, "Capitals.tsv");
  assert.equal(saved.bytes.toString("utf8"),
               "#separator:tab\n#html:false\n#deck:Capitals\n" +
               "Capital of France?\tParis on the Seine\n\"\"\"Café\"\" city\"\tVienna\n");

  // Ctrl+Z takes the import back.
  await page.focus("#quiz");
  await chord(page, "Control", "z");
  await settle();
  assert.equal(await page.$eval("#quiz", (e) => e.value), ANKI_DECK);
  assert.equal(await page.$eval("#file-name", (e) => e.value), "export.txt");

  // A file dropped is offered the same way.
  await drop("dropped.tsv", Buffer.from("q\ta\n"));
  offer = await shownOffer();
  assert.equal(offer.controls, true);
  assert.ok(offer.summary.startsWith("This looks like flashcards: 1 card, with tab"), offer.summary);

  // Kept as it stands: the offer goes, the text stays.
  await choose("words.csv", Buffer.from("\"Hello, world\",hi\r\nplain,\"x\"\r\n"));
  offer = await shownOffer();
  assert.equal(offer.field, ",");
  assert.ok(offer.summary.includes("1. Hello, world \u2192 hi; 2. plain \u2192 x"), offer.summary);
  await pressButton("keep-text");
  assert.equal((await shownOffer()).shown, false);
  assert.equal(await page.$eval("#quiz", (e) => e.value), "\"Hello, world\",hi\nplain,\"x\"\n");

  // A question file is offered nothing.
  await choose("quiz.txt", Buffer.from("Quiz\r\nq\r\na"));
  assert.equal((await shownOffer()).shown, false);
});

test("flashcards: a deck pasted into an empty editor is offered, with separators of its own", async () => {
  await newPage();
  await fill("dog - der Hund\nder Köter\n\ncat - die Katze\n");
  assert.equal((await shownOffer()).shown, false, "no tab: no offer");
  await page.click("#new-quiz");
  await settle();
  await fill("dog\tder Hund\ncat\tdie Katze\n");
  let offer = await shownOffer();
  assert.equal(offer.shown, true);
  assert.ok(offer.summary.startsWith("This looks like flashcards: 2 cards"), offer.summary);
  await typeSeparator("field-separator", " - ");
  await typeSeparator("card-separator", "\\n\\n");
  offer = await shownOffer();
  assert.ok(offer.summary.startsWith("This looks like flashcards: 1 card, with \u201C - \u201D between question " +
                                     "and answer and \u201C\\n\\n\u201D between cards"), offer.summary);
  await typeSeparator("field-separator", "tab");
  await typeSeparator("card-separator", "newline");
  await pressButton("import-cards");
  assert.equal(await page.$eval("#quiz", (e) => e.value), "Flashcards\ndog\nder Hund\ncat\ndie Katze");
  assert.equal(await page.$eval("#file-name", (e) => e.value), "Flashcards.txt");
  // Typing withdraws nothing that is no longer offered, and a typed text
  // is never offered.
  await type("\nx\ty");
  assert.equal((await shownOffer()).controls, false);
});

test("flashcards: the columns picked from two lists; a deck larger than a quiz imported a part at a time",
     async () => {
  await newPage();
  await choose("words.tsv", Buffer.from("#columns:Word\tMeaning\tExample\nHaus\thouse\tDas Haus\n" +
                                        "Baum\ttree\tDer Baum\n"));
  const lists = () => page.evaluate(() => ["question-column", "answer-column", "import-part"].map((id) => {
    const list = document.getElementById(id);
    return { shown: list.checkVisibility(), value: list.value, options: [...list.options].map((o) => o.textContent) };
  }));
  const columns = ["1 Word: Haus", "2 Meaning: house", "3 Example: Das Haus"];
  let shown = await lists();
  assert.deepEqual(shown[0], { shown: true, value: "1", options: columns });
  assert.deepEqual(shown[1], { shown: true, value: "2", options: columns });
  assert.equal(shown[2].shown, false);
  await page.select("#question-column", "3");
  await page.select("#answer-column", "1");
  await settle();
  assert.ok((await shownOffer()).summary.includes("1. Das Haus \u2192 Haus; 2. Der Baum \u2192 Baum"));
  await pressButton("import-cards");
  assert.equal(await page.$eval("#quiz", (e) => e.value), "words\nDas Haus\nHaus\nDer Baum\nBaum");
  assert.equal((await shownOffer()).summary, "Imported 2 cards as the quiz words: 2 fields of further " +
               "columns dropped (Meaning). Ctrl+Z undoes the import.");

  let big = "";
  for (let k = 1; k <= 1502; ++k) big += "q" + k + "\ta\n";
  await choose("big.tsv", Buffer.from(big));
  shown = await lists();
  assert.deepEqual(shown[2], { shown: true, value: "1", options: ["cards 1 to 1500", "cards 1501 to 1502"] });
  await page.select("#import-part", "2");
  await pressButton("import-cards");
  assert.equal(await page.$eval("#quiz", (e) => e.value), "big 2\nq1501\na\nq1502\na");
  assert.equal(await page.$eval("#file-name", (e) => e.value), "big 2.txt");
  assert.equal((await shownOffer()).summary, "Imported cards 1501 to 1502, part 2 of 2, as the quiz big 2: " +
               "nothing changed. Ctrl+Z undoes the import.");
});

const quizText = () => page.$eval("#quiz", (e) => e.value);
const fileNameValue = () => page.$eval("#file-name", (e) => e.value);
const shownText = (id) => page.$eval("#" + id, (e) => (e.checkVisibility() ? e.textContent : ""));

// Anki packages made by the native build's make_anki_package
// (tests/support/make_anki_package.cc), beside its quibmake, in the run's
// folder; null where the build reads no package and has none.
const MAKE_ANKI_PACKAGE = path.join(path.dirname(nativeQuibmake), "make_anki_package");
const NO_PACKAGES = "make_anki_package is not built: the native build reads no package " +
                    "(apt-get install libsqlite3-dev libzstd-dev libzip-dev)";
function ankiPackage(name, kind, ...more) {
  if (!fs.existsSync(MAKE_ANKI_PACKAGE)) return null;
  const file = path.join(work, "files", name);
  execFileSync(MAKE_ANKI_PACKAGE, [file, kind, ...more]);
  return fs.readFileSync(file);
}

const shownDecks = () => page.$eval("#import-deck", (list) => ({
  shown: list.checkVisibility(), value: list.value,
  options: [...list.options].map((o) => [o.value, o.textContent]),
}));

test("flashcards: an Anki package opened, one of its decks picked and imported; a zip without a collection refused",
     async (t) => {
  const legacy = ankiPackage("legacy.apkg", "legacy");
  if (legacy === null) return t.skip(NO_PACKAGES);
  await newPage();
  // Its reader is not started before a package is opened, even once the
  // page has settled.
  await settle();
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => typeof quibmakePackages), "undefined");
  await choose("legacy.apkg", legacy);
  assert.equal(await shownText("status"), "Opened legacy.apkg, an Anki package, its collection.anki2 read: " +
               "7 cards of 5 notes, 1 suspended in Anki.");
  assert.deepEqual(await shownDecks(), {
    shown: true, value: "",
    options: [["", "every deck: 7 cards"], ["Languages", "Languages: 7 cards"],
              ["Languages::French", "Languages::French: 5 cards"]],
  });
  assert.ok((await shownOffer()).summary.startsWith("This looks like flashcards: 7 cards, with tab between " +
            "question and answer and newline between cards. 1. Hello in German? \u2192 Hallo;"));

  // A deck picked reads the package again for that deck alone.
  const read = await counter("decks");
  await page.focus("#import-deck");
  await page.select("#import-deck", "Languages::French");
  await waitFor("decks", read + 1);
  assert.equal((await shownOffer()).summary, "This looks like flashcards: 5 cards, with tab between question " +
               "and answer and newline between cards. 1. chat \u2192 cat; 2. cat \u2192 chat; 3. dog \u2192 " +
               "\"chien\"; 4. [...] is the capital of France \u2192 Paris is the capital of France - Geography; " +
               "5. Paris is the capital of [...] \u2192 Paris is the capital of France - Geography. Import them " +
               "as a quiz named French, or keep the text as it is.");
  await pressButton("import-cards");
  assert.equal(await quizText(), "French\nchat\ncat\ncat\nchat\ndog\n\"chien\"\n" +
               "[...] is the capital of France\nParis is the capital of France - Geography\n" +
               "Paris is the capital of [...]\nParis is the capital of France - Geography");
  assert.equal(await fileNameValue(), "French.txt");
  assert.equal(await messages(), "French.txt French.pdb French\n" + numberedLines(10) +
               "Questions converted: 5\n");
  assert.equal((await shownOffer()).summary, "Imported 5 cards as the quiz French: HTML removed from 2 cards. " +
               "Ctrl+Z undoes the import.");
  // Undone, the package is offered again, every deck of it.
  await page.focus("#quiz");
  await chord(page, "Control", "z");
  await settle();
  assert.equal((await shownDecks()).shown, true);
  assert.equal((await shownDecks()).value, "");
  assert.ok((await shownOffer()).summary.startsWith("This looks like flashcards: 7 cards"));
  assert.equal(await fileNameValue(), "legacy.apkg");

  // Refused as quibcards refuses it; the editor keeps what it held.
  const held = await quizText();
  await drop("bare.apkg", ankiPackage("bare.apkg", "no-collection"));
  assert.equal(await shownText("status"), "Did not open bare.apkg, which quibcards refuses: quibcards: " +
               "bare.apkg: an Anki package holds a collection, and this zip archive has none. The editor keeps " +
               "what it held.");
  assert.equal(await quizText(), held);
  assert.equal((await shownDecks()).shown, true, "the offer stays");

  // A package of 20,000 notes, opened in a fresh page: the reader's start
  // and the read, timed from the file chosen to the offer shown.
  await newPage();
  const large = ankiPackage("large.apkg", "large", "20000");
  const started = Date.now();
  await choose("large.apkg", large);
  const took = Date.now() - started;
  assert.ok((await shownText("status")).startsWith("Opened large.apkg, an Anki package"),
            await shownText("status"));
  console.log(`# A package of 20,000 notes (${large.length} bytes) opened in a fresh page in ${took} ms`);
});

test("the page's own steps redo to exactly the text and name they undid from, and what was said of them goes with them", async () => {
  await newPage();
  // A deck pasted into the empty editor and imported: Chromium's own redo
  // of the import drops the quiz's first line.
  const deck = "chien\tdog\nchat\tcat\noiseau\tbird\n";
  await fill(deck);
  await pressButton("import-cards");
  const imported = await quizText();
  assert.equal(imported, "Flashcards\nchien\ndog\nchat\ncat\noiseau\nbird");
  await page.focus("#quiz");
  assert.equal(await pressesUntil(page, deck, "Control", "z"), 1);
  assert.equal(await fileNameValue(), "quiz.txt");
  // Undone, the deck is offered again, and the summary of the import is gone.
  assert.ok((await shownOffer()).summary.startsWith("This looks like flashcards: 3 cards"));
  assert.equal(await pressesUntil(page, imported, "Control", "Shift", "Z"), 1);
  assert.equal(await fileNameValue(), "Flashcards.txt");
  assert.match(await shownText("import-summary"), /^Imported 3 cards as the quiz Flashcards/);
  await settle();
  assert.ok((await messages()).startsWith("Flashcards.txt Flashcards.pdb Flashcards\n"));

  // A file that ends in a line break, opened over it: undone and redone by
  // Ctrl+Y and by the menus' Undo and Redo (beforeinput), the same.
  await choose("mots.txt", Buffer.from("Mots\nchien\ndog\n"));
  const opened = await quizText();
  assert.equal(opened, "Mots\nchien\ndog\n");
  assert.match(await shownText("status"), /^Opened mots\.txt/);
  assert.equal(await shownText("import-summary"), "", "the import's summary goes when another file opens");
  await page.focus("#quiz");
  assert.equal(await pressesUntil(page, imported, "Control", "z"), 1);
  assert.equal(await fileNameValue(), "Flashcards.txt");
  assert.equal(await shownText("status"), "", "what was said of the file goes when it is undone");
  assert.equal(await pressesUntil(page, opened, "Control", "y"), 1);
  assert.equal(await fileNameValue(), "mots.txt");
  assert.match(await shownText("status"), /^Opened mots\.txt/);
  const menu = (inputType) => page.$eval("#quiz", (e, inputType) => {
    e.dispatchEvent(new InputEvent("beforeinput", { bubbles: true, cancelable: true, inputType: inputType }));
    return e.value;
  }, inputType);
  assert.equal(await menu("historyUndo"), imported);
  assert.equal(await menu("historyRedo"), opened);
  assert.equal(await fileNameValue(), "mots.txt");

  // New quiz: the status and the summary say nothing of the file or the
  // import any more; what it did is said beside it.
  await page.click("#new-quiz");
  await settle();
  assert.equal(await quizText(), "");
  assert.equal(await shownText("status"), "");
  assert.equal(await shownText("import-summary"), "");
  assert.match(await shownText("tools-said"), /^The editor is empty for a new quiz/);
  await page.focus("#quiz");
  assert.equal(await pressesUntil(page, opened, "Control", "z"), 1);
  assert.equal(await shownText("tools-said"), "");
});

test("while a deck is offered, the question file is saved as STEM.txt, and neither a database nor a deck", async () => {
  await newPage();
  await choose("vocabulaire.v2.tsv", Buffer.from("chien\tdog\nchat\tcat\n"));
  assert.equal((await shownOffer()).controls, true);
  assert.match(await shownText("save-question-file"), /^Save the question file, vocabulaire\.txt \(/);
  assert.equal((await save("save-question-file")).name, "vocabulaire.txt");
  assert.equal(await hasHref("save-database"), false);
  assert.equal(await shownText("save-database"), "Save the database: import the deck first");
  assert.equal(await page.$eval("#save-database", (e) => e.getAttribute("aria-disabled")), "true");
  assert.equal(await page.$eval("#save-cards", (e) => e.checkVisibility()), false);
  await pressButton("import-cards");
  assert.equal(await hasHref("save-database"), true);
  assert.equal(await page.$eval("#save-cards", (e) => e.checkVisibility()), true);
  assert.match(await shownText("save-cards"), /^Save as flashcards, vocabulaire\.tsv \(67 bytes; /);
});

test("a character outside the set is named by its column, and pressing it selects that character", async () => {
  await newPage();
  await paste("Quiz\nLe 14 Жuillet\nan owl: 🦉!");
  expectProblems(await problems(), ["Line 2, column 7: Ж (U+0416) is not among",
                                    "Line 3, column 9: 🦉 (U+1F989) is not among"]);
  const selected = [];
  for (const k of [0, 1]) {
    await page.focus(`#problems li:not([hidden]):nth-child(${k + 2}) button`);
    await page.keyboard.press("Enter");
    selected.push(await page.$eval("#quiz", (e) => [e.value.slice(e.selectionStart, e.selectionEnd),
                                                   document.activeElement === e]));
  }
  assert.deepEqual(selected, [["Ж", true], ["🦉", true]]);
});

test("the example over an edited quiz asks, then takes its place in one step; sizes said as they are", async () => {
  await newPage();
  await type("N");
  assert.match(await shownText("save-question-file"), /^Save the question file, quiz\.txt \(1 byte\)/);
  dialogs.length = 0;
  dialogAnswer = false;
  await page.click("#start-example");
  await settle();
  assert.deepEqual(dialogs, ["confirm"]);
  assert.equal(await quizText(), "N");
  assert.equal(await shownText("tools-said"), "The quiz in the editor is kept.");
  dialogAnswer = true;
  await page.click("#start-example");
  await settle();
  const example = fs.readFileSync(path.join(__dirname, "..", "..", "examples", "capitals.txt"), "utf8");
  assert.equal(await quizText(), example);
  assert.match(await shownText("tools-said"), /^The example is in the editor/);
  await page.focus("#quiz");
  assert.equal(await pressesUntil(page, "N", "Control", "z"), 1);
  // The placeholder of an empty editor says it is an example.
  assert.match(await page.$eval("#quiz", (e) => e.placeholder), /^e\.g\.\n/);
  // At 360 px the size of the caret's line stands below the editor.
  await page.setViewport({ width: 360, height: 740 });
  await page.$eval("#quiz", (e) => e.setSelectionRange(1, 1));
  await type("\nWhat?");
  // The last line may hold the more bytes.
  assert.equal(await shownText("line-size"), "Line 2: 5 of 499 bytes");
});

test("light and dark follow the system", async () => {
  const colors = () => page.evaluate(() => [getComputedStyle(document.body).backgroundColor,
                                            getComputedStyle(document.getElementById("quiz")).color]);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  const light = await colors();
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const dark = await colors();
  await page.emulateMediaFeatures([]);
  assert.notEqual(light[0], dark[0]);
  assert.notEqual(light[1], dark[1]);
});

// ---- Audits ----------------------------------------------------------------

// Lighthouse and axe-core, installed by npm beside puppeteer-core (the
// lock file pins them), found by NODE_PATH: Lighthouse is an ES module,
// which import() finds only by its path.
function installed(name) {
  for (const folder of (process.env.NODE_PATH || "").split(path.delimiter)) {
    if (folder !== "" && fs.existsSync(path.join(folder, name, "package.json"))) return path.join(folder, name);
  }
  return null;
}
const NOT_INSTALLED = (name) => `${name} is not installed (npm ci in the page test's folder could not install it)`;

// What axe-core leaves for review and was checked by hand, each as
// { rule, selector, why }: none today (#messages, a <pre>, was named
// without a role that may be named; it is a region now). Anything else
// left for review fails the test until it is fixed or listed here.
const REVIEWED = [];

// The page in the states a user meets: an empty editor, a refusal, a deck
// offered for import, and a quiz with its preview.
const AUDITED_STATES = [
  ["empty", async () => {}],
  ["refused", () => paste("N\nq\na\n" + "x".repeat(201) + "\nlast\nЖ")],
  ["import offer", () => choose("vocabulaire.tsv", Buffer.from("chien\tdog\nchat\tcat\n"))],
  ["package offer", async () => {
    const legacy = ankiPackage("legacy.apkg", "legacy");
    if (legacy !== null) await choose("legacy.apkg", legacy);
  }],
  ["preview", async () => {
    await page.click("#new-quiz");
    await settle();
    await paste("Capitals\nFrance?\nParis\nItaly?\nRome");
  }],
];

test("axe-core finds no violation in the empty, refused, import-offer, package-offer and preview states, light and dark", async (t) => {
  const folder = installed("axe-core");
  if (folder === null) return t.skip(NOT_INSTALLED("axe-core"));
  const source = fs.readFileSync(path.join(folder, "axe.min.js"), "utf8");
  await newPage();
  await page.evaluate(source);
  const found = [];
  for (const [state, reach] of AUDITED_STATES) {
    await reach();
    for (const scheme of ["light", "dark"]) {
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      const results = await page.evaluate(() => axe.run(document, { resultTypes: ["violations", "incomplete"] }));
      for (const [kind, list] of [["violation", results.violations], ["review", results.incomplete]]) {
        for (const rule of list) {
          for (const node of rule.nodes) {
            const selector = node.target.join(" ");
            if (kind === "review" && REVIEWED.some((r) => r.rule === rule.id && r.selector === selector)) continue;
            found.push(`${state}, ${scheme}: ${kind} ${rule.id} at ${selector}: ${node.failureSummary || rule.help}`);
          }
        }
      }
    }
    await page.emulateMediaFeatures([]);
  }
  assert.deepEqual(found, []);
});

// The page as its first paint has it: up to the marker before the package
// reader, which stands compressed at its end and is read only when a
// package is opened (cmake/page_packages.cmake).
const PACKAGE_READER_MARKER = "<!-- The package reader, compressed: started only when a package is opened. -->";
function pageWithoutPackageReader() {
  const html = fs.readFileSync(builtPage);
  const at = html.indexOf(PACKAGE_READER_MARKER);
  assert.ok(at > 0, "the page has no package reader's marker");
  return html.subarray(0, at);
}

// Lighthouse on the page without its package reader (above), served
// uncompressed from a local server: three runs on a phone and three on a
// desktop. Accessibility, best practices and SEO must be 100 in each;
// performance, which a shared machine makes too noisy to fail on, is
// printed, the median of the three. The robots.txt
// audit is left out: Lighthouse fetches robots.txt through the page, whose
// Content-Security-Policy lets it fetch nothing, so no robots.txt can be
// read by any page that keeps that promise.
test("Lighthouse: accessibility, best practices and SEO 100 on a phone and a desktop; performance printed", async (t) => {
  const folder = installed("lighthouse");
  if (folder === null) return t.skip(NOT_INSTALLED("lighthouse"));
  const { pathToFileURL } = require("node:url");
  const http = require("node:http");
  const { default: lighthouse } = await import(pathToFileURL(path.join(folder, "core", "index.js")));
  const { default: desktop } = await import(pathToFileURL(path.join(folder, "core", "config", "desktop-config.js")));
  const html = pageWithoutPackageReader();
  const server = http.createServer((request, response) => {
    if (request.url !== "/quibmake.html") {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = `http://127.0.0.1:${server.address().port}/quibmake.html`;
  const port = Number(new URL(browser.wsEndpoint()).port);
  const failures = [];
  const performance = {};
  try {
    for (const [form, config] of [["phone", undefined], ["desktop", desktop]]) {
      performance[form] = [];
      for (let run = 0; run < 3; ++run) {
        const { lhr } = await lighthouse(address, {
          port, output: "json", logLevel: "error", skipAudits: ["robots-txt"],
          onlyCategories: ["performance", "accessibility", "best-practices", "seo"],
        }, config);
        performance[form].push(Math.round(lhr.categories.performance.score * 100));
        for (const id of ["accessibility", "best-practices", "seo"]) {
          const category = lhr.categories[id];
          if (category.score === 1) continue;
          const failing = category.auditRefs.map((ref) => lhr.audits[ref.id])
              .filter((audit) => audit.score !== null && audit.score < 1).map((audit) => audit.id);
          failures.push(`${form}, run ${run + 1}: ${id} ${Math.round(category.score * 100)} (${failing.join(", ")})`);
        }
      }
    }
  } finally {
    server.close();
  }
  const median = (scores) => [...scores].sort((a, b) => a - b)[1];
  console.log(`# Lighthouse performance: phone median ${median(performance.phone)} of ${performance.phone.join(", ")}; ` +
              `desktop median ${median(performance.desktop)} of ${performance.desktop.join(", ")}`);
  assert.deepEqual(failures, []);
});

// The last test, which every part runs: no request but file:, data: and
// blob:, no error in the page, and every text that the part's tests gave
// the editor composed by the program (the page's composition) as
// normalize("NFC") composes it.
test("no request but file:, data: and blob:, no error in the page, every text composed as NFC", async () => {
  assert.deepEqual(strayRequests, []);
  assert.deepEqual(pageErrors, []);
  const texts = [...heldTexts];
  // A test may leave the page reloading.
  await page.waitForFunction(() => document.body.dataset.ready === "1");
  const composed = await page.evaluate((texts) => texts.map((text) => {
    const encoded = new TextEncoder().encode(text);
    const place = Module._malloc(encoded.length + 1);
    Module.HEAPU8.set(encoded, place);
    const start = Module._quibmake_compose(place, encoded.length);
    Module._free(place);
    return new TextDecoder().decode(Module.HEAPU8.subarray(start, start + Module._quibmake_composed_size()));
  }), texts);
  texts.forEach((text, k) => {
    assert.ok(composed[k] === text.normalize("NFC"), `not composed as NFC: ${JSON.stringify(text.slice(0, 80))}`);
  });
});
