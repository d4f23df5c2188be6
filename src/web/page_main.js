// The page put together: the module loaded, every check of the editor's
// text and what it offers, and the controls wired.

const NEEDS_WEBASSEMBLY = "This page needs JavaScript and WebAssembly, which this browser does not " +
    "offer or has turned off. The command-line program quibmake converts a question file without " +
    "them: quibmake quiz.txt writes quiz.pdb.";

function startPage() {
  const status = byId("status");
  const databaseName = byId("database-name");
  const program = makeProgram();
  const problems = makeProblems(program);
  const preview = makePreview(program);
  const saving = makeSaving();
  const links = saving.links;
  const editor = makeEditor(scheduleCheck);
  let names = null;
  let checkPending = false;

  function say(text, refused) {
    setText(status, text);
    status.className = refused ? "refused" : "";
  }

  function clearResult(statusText, refused) {
    problems.clear();
    editor.showLineSizes(new Int32Array(0));
    saving.clear();
    setText(databaseName, "");
    preview.show(false);
    if (statusText !== undefined) say(statusText, refused);
  }

  const packages = makePackages();
  const deckImport = makeImport(program, editor, check, scheduleCheck, packages);
  const opening = makeOpening(program, editor, {
    say: say,
    clear: (text) => clearResult(text, true),
    check: check,
    offerDeck: deckImport.offer,
    packages: packages,
    offerPackage: deckImport.offerPackage,
    limits: () => names.limits,
  });

  // What the page says of its own steps (the status, the import's summary,
  // the words beside the example and new quiz) is true of the text the step
  // left: it goes when another step is taken or this one undone, and comes
  // again when it is redone. So does the offer of a deck.
  const toolsSaid = byId("tools-said");
  editor.onStep(function (step, how) {
    if (how === "done") step.offerBefore = deckImport.offering();
    if (how === "undone") step.offerAfter = deckImport.offering();
    say("", false);
    setText(toolsSaid, "");
    deckImport.withdraw();
    const offer = how === "undone" ? step.offerBefore : how === "redone" ? step.offerAfter : null;
    if (offer !== null) offer(editor.text());
    if (how !== "redone") return;
    if (step.said.summary) deckImport.sayImported(step.said.summary);
    if (step.said.status) say(step.said.status, false);
    if (step.said.tools) setText(toolsSaid, step.said.tools);
  });

  // Checks the editor's text: one frame can hold several changes, and the
  // newest is what counts.
  // The last check failed, and the status says so.
  let checkFailed = false;
  function check() {
    checkPending = false;
    if (opening.opening()) return;
    const text = editor.text();
    const openedBytes = editor.state.openedBytes;
    if (text === "" && openedBytes === null) {
      clearResult();
      countUp("checks");
      return;
    }
    const name = editor.questionFileName();
    let result;
    try {
      result = openedBytes === null ? program.convertText(name, text) : program.convertBytes(name, openedBytes);
    } catch (error) {
      clearResult(opening.failureText("The check", error), true);
      checkFailed = true;
      countUp("checks");
      return;
    }
    if (checkFailed) {
      checkFailed = false;
      say("Checked again.", false);
    }
    problems.show(result, text);
    editor.showLineSizes(result.lineSizes);

    // The file name cut at its first dot, as the program cuts it for the
    // database's.
    const stem = result.databaseName.replace(/\.pdb$/, "");
    // While a deck is offered, the editor holds it as it stands: saved, it
    // is a question file, and neither the database nor a deck is offered
    // before it is imported.
    const deckOffered = deckImport.offered();
    const savedQuestionFile = savedName(deckOffered ? stem + ".txt" : name, "txt");
    const bytes = (size) => counted(size, "byte", "bytes");
    if (result.offersQuestionFile) {
      saving.offer(links.questionFile, program.questionFileBytes, savedQuestionFile,
                   "Save the question file, " + savedQuestionFile + " (" + bytes(result.questionFileSize) +
                   (result.handheld ? ")" : ", as UTF-8: it holds characters the handheld does not have)"));
    } else {
      saving.offer(links.questionFile, null, "", "Save the question file (not as " + name +
                   ", the database's own name: change the file name)");
    }
    const savedDatabase = savedName(result.databaseName, "pdb");
    setText(databaseName, "Database: " + savedDatabase);
    const offersDatabase = result.offersDatabase && !deckOffered;
    if (offersDatabase) {
      saving.offer(links.database, program.databaseBytes, savedDatabase,
                   "Save the database, " + savedDatabase + " (" + bytes(result.databaseSize) + ")");
    } else {
      saving.offer(links.database, null, "", deckOffered ? "Save the database: import the deck first"
                                                         : "Save the database (nothing to save: see the problems)");
    }
    links.database.link.setAttribute("aria-disabled", String(!offersDatabase));
    // The deck is named as the database is.
    const savedCards = savedName(stem + ".tsv", "tsv");
    links.cards.link.hidden = deckOffered;
    if (offersDatabase) {
      const cards = program.cards(program.databaseBytes().slice()).slice();
      saving.offer(links.cards, () => cards, savedCards,
                   "Save as flashcards, " + savedCards + " (" + bytes(cards.length) +
                   "; question, tab, answer: for Anki, Quizlet or a spreadsheet)");
    } else {
      saving.offer(links.cards, null, "", "Save as flashcards (nothing to save: see the problems)");
    }
    preview.show(offersDatabase);
    countUp("checks");
  }

  // The check waits for the next frame, so that the keys of one frame are
  // checked once, and runs just after it is painted: the key is on screen
  // as soon as in a plain textarea, and what the check changes is painted
  // in the frame after.
  function scheduleCheck() {
    if (checkPending) return;
    checkPending = true;
    requestAnimationFrame(() => setTimeout(check, 0));
  }

  if (typeof WebAssembly !== "object") {
    say(NEEDS_WEBASSEMBLY, true);
    return;
  }
  window.Module = {
    onAbort: function (reason) {
      say("quibmake could not start in this page: " + reason + ". " + NEEDS_WEBASSEMBLY, true);
    },
    onRuntimeInitialized: function () {
      names = program.loaded();
      problems.loaded(names);
      for (const shown of document.querySelectorAll("[data-limit]")) setText(shown, String(names.limits[shown.dataset.limit]));
      for (const id of ["question-file", "file-name", "quiz", "start-example", "new-quiz"])
        byId(id).disabled = false;
      setText(status, "Ready: write a quiz, paste or drop one, or open a file.");
      preview.show(false);
      editor.measureView();
      document.body.dataset.ready = "1";
    },
  };

  // A text pasted or dropped into an empty editor is offered for import
  // where it looks like a deck; any other input withdraws the offer.
  editor.onTyped(function (inputType, wasEmpty) {
    if (wasEmpty && (inputType === "insertFromPaste" || inputType === "insertFromDrop"))
      deckImport.offer("", editor.text());
    else if (deckImport.offered())
      deckImport.withdraw();
  });
  byId("file-name").addEventListener("input", scheduleCheck);
  problems.onSelect(editor.select);
  problems.onReplace(function () {
    const text = editor.text();
    const count = problems.replaceable(text);
    const step = editor.putStep(problems.withHandheldForms(text));
    editor.changed();
    step.said.status = "Replaced " + counted(count, "character", "characters") +
                       " by the handheld's form. Ctrl+Z undoes it.";
    say(step.said.status, false);
  });
  // The example takes the editor's place; a new quiz empties it. Both ask
  // first where the work is not saved, are one step to undo, and say what
  // they did beside their buttons.
  function replaceQuiz(text, question, done, name) {
    if (editor.state.unsaved && editor.text() !== "" && !confirm(question)) {
      setText(toolsSaid, "The quiz in the editor is kept.");
      return;
    }
    const step = editor.putStep(text, name === undefined ? {} : { name: name });
    editor.changed();
    editor.state.unsaved = false;
    step.said.tools = done;
    setText(toolsSaid, done);
  }
  byId("start-example").addEventListener("click", () => replaceQuiz(
      byId("example").content.textContent,
      "The quiz in the editor has changes that are not saved. Put the example in its place?",
      "The example is in the editor: Ctrl+Z takes it back."));
  byId("new-quiz").addEventListener("click", () => replaceQuiz(
      "", "The quiz in the editor has changes that are not saved. Empty it?",
      "The editor is empty for a new quiz: Ctrl+Z brings the last one back.", "quiz.txt"));
  saving.onSave(function () { if (checkPending) check(); },
                function (saved) { if (saved === links.questionFile) editor.state.unsaved = false; });
  window.addEventListener("beforeprint", () => preview.print(editor.text(), links.database.bytes !== null));
  // Ctrl+S (Cmd+S) saves the question file, not the page.
  document.addEventListener("keydown", function (event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== "s") return;
    event.preventDefault();
    if (editor.disabled()) return;
    links.questionFile.link.click();
  });
  window.addEventListener("beforeunload", function (event) {
    if (!editor.state.unsaved) return;
    event.preventDefault();
    event.returnValue = "";
  });
}

startPage();
