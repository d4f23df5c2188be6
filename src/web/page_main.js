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

  const deckImport = makeImport(program, editor, check);
  const opening = makeOpening(program, editor, {
    say: say,
    clear: (text) => clearResult(text, true),
    check: check,
    offerDeck: deckImport.offer,
    withdrawOffer: deckImport.withdraw,
    limits: () => names.limits,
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

    const savedQuestionFile = savedName(name, "txt");
    if (result.offersQuestionFile) {
      saving.offer(links.questionFile, program.questionFileBytes, savedQuestionFile,
                   "Save the question file, " + savedQuestionFile + " (" + result.questionFileSize + " bytes" +
                   (result.handheld ? ")" : ", as UTF-8: it holds characters the handheld does not have)"));
    } else {
      saving.offer(links.questionFile, null, "", "Save the question file (not as " + name +
                   ", the database's own name: change the file name)");
    }
    const savedDatabase = savedName(result.databaseName, "pdb");
    setText(databaseName, "Database: " + savedDatabase);
    if (result.offersDatabase) {
      saving.offer(links.database, program.databaseBytes, savedDatabase,
                   "Save the database, " + savedDatabase + " (" + result.databaseSize + " bytes)");
    } else {
      saving.offer(links.database, null, "", "Save the database (nothing to save: see the problems)");
    }
    // The deck is named as the database is: the file name cut at its first
    // dot, as the program cuts it.
    const savedCards = savedName(result.databaseName.replace(/\.pdb$/, "") + ".tsv", "tsv");
    if (result.offersDatabase) {
      saving.offer(links.cards, () => program.cards(program.databaseBytes().slice()), savedCards,
                   "Save as flashcards, " + savedCards + " (question, tab, answer: for Anki, Quizlet or a spreadsheet)");
    } else {
      saving.offer(links.cards, null, "", "Save as flashcards (nothing to save: see the problems)");
    }
    preview.show(result.offersDatabase);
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
  problems.onSelect(editor.selectLine);
  problems.onReplace(function () {
    const text = editor.text();
    const count = problems.replaceable(text);
    editor.putText(problems.withHandheldForms(text));
    editor.changed();
    say("Replaced " + counted(count, "character", "characters") + " by the handheld's form. Ctrl+Z undoes it.",
        false);
  });
  // The example fills an empty editor; a new quiz empties it, asking first
  // where the work is not saved. Both are one step to undo.
  byId("start-example").addEventListener("click", function () {
    if (editor.text() !== "") {
      setText(status, "The example fills an empty editor: start a new quiz first.");
      return;
    }
    editor.putText(byId("example").content.textContent);
    editor.changed();
    editor.state.unsaved = false;
  });
  byId("new-quiz").addEventListener("click", function () {
    if (editor.state.unsaved && editor.text() !== "" &&
        !confirm("The quiz in the editor has changes that are not saved. Empty it?"))
      return;
    editor.putWhole("", "quiz.txt", null);
    editor.changed();
    editor.state.unsaved = false;
  });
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
