// The problems of the last check, each a row that selects its line; what
// quibmake prints; the characters with a handheld form, replaced at a
// press; and the count of problems said to a screen reader.

const PROBLEMS_SHOWN = 200;

// The characters that show nothing of themselves, by name.
const INVISIBLE = { 0x2007: "a figure space", 0x2009: "a thin space", 0x200A: "a hair space",
                    0x202F: "a narrow no-break space", 0x200B: "a zero-width space",
                    0x2060: "a word joiner", 0xFEFF: "a zero-width no-break space" };

function problemText(limits, kind, line, column, length, limit, characters) {
  const at = "Line " + line + (column > 0 ? ", column " + column : "") + ": ";
  switch (kind) {
    case "name_empty":
      return at + "the database name is empty; it needs 1 to " + limits.name_bytes + " bytes. quibmake refuses it.";
    case "name_too_long":
      return at + "the database name is " + length + " bytes long, more than the " + limit +
             " bytes it may hold. quibmake refuses it.";
    case "line_too_long":
      return at + "this line is " + length + " bytes long, more than the " + limit +
             " bytes a question or answer line may hold. quibmake refuses it.";
    case "text_too_long":
      return at + "this line is " + length + " bytes long, more than the " + limit +
             " bytes a last line or one cut by a zero byte may hold. quibmake refuses it.";
    case "too_many_records":
      return at + "the quiz has " + length + " question and answer lines, more than the " + limit +
             " a database holds. quibmake refuses it here.";
    case "empty_record_line":
      return at + "an empty line (0 bytes) still counts as a question or an answer, so every line " +
             "after it swaps its part.";
    case "question_without_answer":
      return at + "the last question has no answer line after it, so it is left out.";
    case "no_questions":
      return at + "there are no questions: the name line needs a question line and an answer line after it.";
    case "carriage_returns_only":
      return at + "the file's lines end in carriage returns only, so quibmake reads the whole file as one name line.";
    case "lone_carriage_return":
      return at + "the file has a carriage return here, which the editor shows as a line break but quibmake does not; " +
             "the file's own bytes are converted until you edit the text.";
    case "zero_byte":
      return at + "a zero byte ends this line's text for quibmake; the editor may not show it, " +
             "and a file's own bytes are converted until you edit the text.";
    case "end_of_text":
      return at + "the byte 0x1A ends the text here: quibmake reads nothing after it.";
    case "outside_characters": {
      const shown = characters.map((c) => /[\p{L}\p{N}\p{P}\p{S}\p{M}]/u.test(String.fromCodePoint(c))
                                          ? String.fromCodePoint(c) : (INVISIBLE[c] || "an invisible character"));
      const codes = characters.map((c) => "U+" + c.toString(16).toUpperCase().padStart(4, "0"));
      return at + shown.join(", ") + " (" + codes.join(", ") + ") " +
             (characters.length === 1 ? "is" : "are") + " not among the handheld's characters, " +
             "so there is no database to save. Saved, the question file is UTF-8.";
    }
  }
  return at + kind;
}

function makeProblems(program) {
  const problemList = byId("problems");
  const messages = byId("messages");
  const replaceRow = byId("replace-row");
  const replaceButton = byId("replace-characters");
  const announcement = byId("problems-count");
  let names = null;
  let shownProblems = null;

  function show(result) {
    const problems = result.problems;
    const signature = problems.join(",") + ";" + result.characters.join(",");
    if (signature === shownProblems) return;
    shownProblems = signature;
    const rows = [];
    const fields = names.problem_fields;
    const numbers = fields.length;
    const count = problems.length / numbers;
    for (let k = 0; k < Math.min(count, PROBLEMS_SHOWN); ++k) {
      const field = (name) => problems[numbers * k + fields.indexOf(name)];
      const [kind, line, column, length, limit, first, many] =
          [names.kinds[field("kind")], field("line"), field("column"), field("length"), field("limit"),
           field("first_character"), field("characters")];
      const characters = [...result.characters.subarray(first, first + many)];
      // A character outside the set is selected, any other problem its line.
      rows.push({ text: problemText(names.limits, kind, line, column, length, limit, characters), line: line,
                  column: kind === "outside_characters" ? column : 0, refusal: names.refusals.includes(kind) });
    }
    if (count > PROBLEMS_SHOWN) rows.push({ text: "… and " + (count - PROBLEMS_SHOWN) + " more.", line: 0 });
    showRows(rows);
  }

  // The rows of the problems' list, kept and hidden rather than removed
  // (see setText). A row is a button that selects its line, or a plain
  // text.
  function showRows(rows) {
    const items = [...problemList.children].slice(1);
    for (let k = 0; k < rows.length; ++k) {
      let item = items[k];
      if (item === undefined) {
        item = element("li");
        const button = element("button", "");
        button.type = "button";
        item.append(button, element("span", ""));
        problemList.append(item);
        items.push(item);
      }
      const [button, plain] = item.children;
      const row = rows[k];
      item.hidden = false;
      button.hidden = row.line === 0;
      plain.hidden = row.line !== 0;
      setText(button, row.line === 0 ? "" : row.text);
      setText(plain, row.line === 0 ? row.text : "");
      button.className = row.refusal ? "refusal" : "";
      button.dataset.line = String(row.line);
      button.dataset.column = String(row.column || 0);
    }
    for (let k = rows.length; k < items.length; ++k) {
      if (items[k].hidden) break;
      items[k].hidden = true;
      setText(items[k].firstChild, "");
      setText(items[k].lastChild, "");
    }
  }

  // What quibmake prints, in blocks of lines: the echo alone, then the
  // progress lines a hundred a block. A key typed in the name changes the
  // echo, and only its block is laid out again, not the 3000 lines after it.
  const LINES_A_BLOCK = 100;
  let shownTexts = null;
  function showMessages(texts) {
    if (texts === shownTexts) return;
    shownTexts = texts;
    const blocks = messages.children;
    let used = 0;
    for (let start = 0; start < texts.length; ++used) {
      let end = start;
      for (let lines = 0; lines < (used === 0 ? 1 : LINES_A_BLOCK) && end < texts.length; ++lines) {
        const next = texts.indexOf("\n", end);
        end = next === -1 ? texts.length : next + 1;
      }
      if (blocks[used] === undefined) messages.append(element("div", ""));
      blocks[used].hidden = false;
      setText(blocks[used], texts.slice(start, end));
      start = end;
    }
    for (let k = used; k < blocks.length && !blocks[k].hidden; ++k) {
      setText(blocks[k], "");
      blocks[k].hidden = true;
    }
  }

  // Those characters that stand for another the handheld has; a letter is
  // never guessed. The table is the program's own (cards/handheld_forms.h),
  // which quibcards --replace uses too, read once the module is loaded.
  let handheldForms = /$^/g;
  let forms = new Map();
  function replaceable(text) {
    const found = text.match(handheldForms);
    return found === null ? 0 : found.length;
  }
  function showReplacing(count) {
    replaceRow.hidden = count === 0;
    setText(replaceButton, count === 0 ? "" : "Replace " + counted(count, "character", "characters") +
            " by the handheld's form (spaces, dashes, primes, fi and fl, full-width letters)");
  }

  // The count of problems, said by a screen reader when it changes, at
  // most once a second while the user types.
  let announced = 0;
  let latestCount = "";
  let announceTimer = null;
  function announce(count) {
    latestCount = count === 0 ? "No problems." : counted(count, "problem.", "problems.");
    if (announceTimer !== null) return;
    const wait = Math.max(0, 1000 - (performance.now() - announced));
    announceTimer = setTimeout(function () {
      announceTimer = null;
      announced = performance.now();
      setText(announcement, latestCount);
    }, wait);
  }

  return {
    loaded(programNames) {
      names = programNames;
      forms = new Map(Object.entries(program.handheldForms()).map(
          ([code, form]) => [String.fromCodePoint(Number(code)), form]));
      handheldForms = new RegExp("[" + [...forms.keys()].join("") + "]", "gu");
    },
    // The outcome of a check, and the characters of `text` that have a
    // handheld form where the text holds any the handheld lacks.
    show(result, text) {
      showMessages(result.texts);
      show(result);
      showReplacing(result.handheld ? 0 : replaceable(text));
      announce(result.problems.length / names.problem_fields.length);
    },
    clear() {
      showMessages("");
      shownProblems = "";
      showRows([]);
      showReplacing(0);
      announce(0);
    },
    replaceable: replaceable,
    withHandheldForms: (text) => text.replace(handheldForms, (c) => forms.get(c)),
    // Calls `select(line, column)` when a problem is pressed (column 0: the
    // whole line), `replace()` when the replacement is.
    onSelect(select) {
      problemList.addEventListener("click", function (event) {
        const button = event.target.closest("button[data-line]");
        if (button) select(Number(button.dataset.line), Number(button.dataset.column));
      });
    },
    onReplace: (replace) => replaceButton.addEventListener("click", replace),
  };
}
