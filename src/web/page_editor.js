// The editor: its text, the file it came from, its history, and the line
// numbers beside it. `edited()` is called whenever its text changes.

function makeEditor(edited) {
  const quiz = byId("quiz");
  const gutter = byId("gutter");
  const fileName = byId("file-name");

  const state = {
    // The file that was opened, while its text is not edited: the program
    // converts its own bytes, which the editor may not show as they stand.
    openedBytes: null,
    // Edited since it was opened or its question file saved.
    unsaved: false,
    // The editor's text as the last input or change left it.
    lastSeen: "",
  };

  function changed() {
    state.lastSeen = quiz.value;
    // Edited, the text is what is converted, no longer the file's bytes.
    state.openedBytes = null;
    state.unsaved = true;
    edited();
  }

  // ---- The history ----------------------------------------------------------

  // Typing, deleting, pasting and dropping are the browser's own, and it
  // undoes and redoes them in its own steps. A text that the page puts in
  // (a file opened, a deck imported, the example, a new quiz, characters
  // replaced) is a step of the page's, which the page undoes and redoes
  // itself, to exactly the text and the file it stood for: Chromium's redo
  // of an insertion that ends in a line break drops its first line. Such a
  // step goes in as one insertion of the browser's where it is short, so
  // that what was typed before it stays in the browser's history; a long
  // one would take the browser seconds that way (an editing step for every
  // line break), so it is set at once, which ends the browser's history
  // there.
  const INSERTED_LINE_BREAKS = 200;
  const STEPS_KEPT = 20;
  const steps = { done: [], undone: [] };
  // While the page puts a text in, the input events are its own; while it
  // asks the browser to undo or redo, the browser's history events are.
  let putting = false;
  let asking = false;
  let stepped = () => {};

  function lineBreaks(text, most) {
    let count = 0;
    for (let k = text.indexOf("\n"); k !== -1 && count <= most; k = text.indexOf("\n", k + 1)) ++count;
    return count;
  }

  // Puts `text` in place of [start, end) of the editor's text: whether it
  // went in as a step of the browser's history.
  function put(text, start = 0, end = quiz.value.length) {
    const before = quiz.value;
    putting = true;
    quiz.focus();
    let inHistory = false;
    if (lineBreaks(text, INSERTED_LINE_BREAKS) <= INSERTED_LINE_BREAKS &&
        lineBreaks(before, INSERTED_LINE_BREAKS) <= INSERTED_LINE_BREAKS) {
      quiz.setSelectionRange(start, end);
      if (start !== end || text !== "") document.execCommand(text === "" ? "delete" : "insertText", false, text);
      inHistory = quiz.value === before.slice(0, start) + text + before.slice(end);
    }
    if (!inHistory) quiz.value = before.slice(0, start) + text + before.slice(end);
    putting = false;
    return inHistory;
  }

  // A step of the page's: `text` in place of [start, end), and with it the
  // file's name and own bytes (none: the text is what is converted). What
  // the page then says of it goes in `said`, to be said again when it is
  // redone.
  function putStep(text, { start = 0, end = quiz.value.length, name = fileName.value, bytes = null } = {}) {
    const step = { before: quiz.value, nameBefore: fileName.value, bytesBefore: state.openedBytes,
                   after: "", nameAfter: name, bytesAfter: bytes, inHistory: false, said: {} };
    step.inHistory = put(text, start, end);
    step.after = quiz.value;
    fileName.value = name;
    state.openedBytes = bytes;
    steps.done.push(step);
    if (steps.done.length > STEPS_KEPT) steps.done.shift();
    steps.undone = [];
    stepped(step, "done");
    return step;
  }

  function askBrowser(command) {
    asking = true;
    document.execCommand(command);
    asking = false;
  }

  // Undoes or redoes the page's own step `step`, through the browser's
  // history where that holds it and gives the right text, else at once.
  function takeStep(step, undo) {
    const wanted = undo ? step.before : step.after;
    if (step.inHistory) {
      putting = true;
      askBrowser(undo ? "undo" : "redo");
      putting = false;
      if (quiz.value !== wanted && !undo) {
        // The browser's redo gave another text: it is taken back, and the
        // step put in again.
        putting = true;
        askBrowser("undo");
        putting = false;
        step.inHistory = quiz.value === step.before && put(step.after);
      }
    }
    if (quiz.value !== wanted) {
      quiz.value = wanted;
      step.inHistory = false;
    }
    fileName.value = undo ? step.nameBefore : step.nameAfter;
    const bytes = undo ? step.bytesBefore : step.bytesAfter;
    (undo ? steps.undone : steps.done).push(step);
    changed();
    state.openedBytes = bytes;
    stepped(step, undo ? "undone" : "redone");
  }

  // The page's step where the text is the one it left (or, to redo, the
  // one it found), else the browser's.
  function undoOrRedo(undo) {
    const from = undo ? steps.done : steps.undone;
    const step = from[from.length - 1];
    if (step !== undefined && quiz.value === (undo ? step.after : step.before)) {
      from.pop();
      takeStep(step, undo);
      return;
    }
    askBrowser(undo ? "undo" : "redo");
  }

  // ---- The line numbers -----------------------------------------------------

  // Where the editor is scrolled and how high it is, as its scroll and
  // resize events last told: reading them at every change would make the
  // browser lay out the whole text there and then.
  const editorView = { top: 0, height: 0, lineHeight: 20 };
  const gutterRows = [];
  // Two numbers a line, its size and its limit, from the last check.
  let lineSizes = new Int32Array(0);

  // Only the lines on screen are drawn, each with its size where that comes
  // near its limit or past it.
  function drawGutter() {
    const height = editorView.lineHeight;
    const top = editorView.top;
    const padding = 4;
    const lines = Math.max(1, lineSizes.length / 2);
    const first = Math.max(0, Math.floor((top - padding) / height));
    const count = Math.max(0, Math.min(lines - first, Math.ceil(editorView.height / height) + 1));
    while (gutterRows.length < count) {
      const row = element("div");
      row.append(element("span", "", "number"), element("span", "", "size"));
      gutter.append(row);
      gutterRows.push(row);
    }
    for (let k = 0; k < gutterRows.length; ++k) {
      const row = gutterRows[k];
      if (k >= count) { row.hidden = true; continue; }
      const line = first + k;
      row.hidden = false;
      row.style.top = (padding + line * height - top) + "px";
      setText(row.firstChild, String(line + 1));
      const size = line < lineSizes.length / 2 ? lineSizes[2 * line] : -1;
      const limit = line < lineSizes.length / 2 ? lineSizes[2 * line + 1] : 0;
      const near = size >= 0 && size >= limit - Math.ceil(limit / 10);
      setText(row.lastChild, near ? size + "/" + limit : "");
      row.lastChild.className = size > limit ? "size over" : "size";
    }
    showCaretLine();
  }

  // Where the gutter has no room for the sizes (a narrow screen), the size
  // of the line with the caret stands below the editor.
  const caretLine = byId("line-size");
  const narrow = matchMedia("(max-width: 30rem)");
  function showCaretLine() {
    if (!narrow.matches) return;
    const text = quiz.value;
    const line = lineBreaks(text.slice(0, quiz.selectionStart), Infinity);
    // An empty line after the last line feed is no record line, and has
    // no size.
    if (2 * line + 1 >= lineSizes.length || lineSizes[2 * line] < 0) {
      setText(caretLine, "");
      return;
    }
    const size = lineSizes[2 * line];
    const limit = lineSizes[2 * line + 1];
    setText(caretLine, "Line " + (line + 1) + ": " + size + " of " + limit + " bytes" +
            (size > limit ? ", too long" : ""));
    caretLine.className = size > limit ? "refused" : "";
  }
  for (const event of ["keyup", "click", "focus"]) quiz.addEventListener(event, showCaretLine);
  document.addEventListener("selectionchange", showCaretLine);
  narrow.addEventListener("change", showCaretLine);

  function measureView() {
    editorView.top = quiz.scrollTop;
    editorView.height = quiz.clientHeight;
    editorView.lineHeight = parseFloat(getComputedStyle(quiz).lineHeight);
    drawGutter();
  }

  // Selects line `line` (counted from 1) of the editor, or where `column`
  // is not 0 the character there, counted in characters from 1.
  function select(line, column) {
    const text = quiz.value;
    let start = 0;
    for (let k = 1; k < line && start !== -1; ++k) {
      start = text.indexOf("\n", start);
      if (start !== -1) ++start;
    }
    if (start === -1) start = text.length;
    let end = text.indexOf("\n", start);
    if (end === -1) end = text.length;
    if (column > 0) {
      let at = start;
      for (let k = 1; k < column && at < end; ++k) at += text.codePointAt(at) > 0xFFFF ? 2 : 1;
      start = Math.min(at, end);
      end = Math.min(end, start + (text.codePointAt(start) > 0xFFFF ? 2 : 1));
    }
    quiz.focus();
    quiz.setSelectionRange(start, end);
    quiz.scrollTop = Math.max(0, (line - 1) * editorView.lineHeight - quiz.clientHeight / 2);
    measureView();
  }

  // ---- Its events -------------------------------------------------------------

  // Whether the editor was empty before an input: as the input's own
  // beforeinput saw it, else as the last input or change left it. Called
  // with it, `typed(inputType)` follows every input of the user's.
  let emptyBefore = true;
  let beforeSeen = false;
  let typed = () => {};
  quiz.addEventListener("beforeinput", function (event) {
    // The menus' Undo and Redo, as the keys.
    const history = event.inputType === "historyUndo" || event.inputType === "historyRedo";
    if (history && !asking) {
      event.preventDefault();
      undoOrRedo(event.inputType === "historyUndo");
      return;
    }
    emptyBefore = quiz.value === "";
    beforeSeen = true;
  });
  quiz.addEventListener("input", function (event) {
    const wasEmpty = beforeSeen ? emptyBefore : state.lastSeen === "";
    beforeSeen = false;
    state.lastSeen = quiz.value;
    if (putting) return;
    const history = event.inputType === "historyUndo" || event.inputType === "historyRedo";
    // What the user types ends what the page could redo.
    if (!history) steps.undone = [];
    changed();
    typed(event.inputType, wasEmpty);
  });
  quiz.addEventListener("keydown", function (event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    const undo = key === "z" && !event.shiftKey;
    const redo = (key === "z" && event.shiftKey) || (key === "y" && !event.shiftKey && !event.metaKey);
    if (!undo && !redo) return;
    event.preventDefault();
    undoOrRedo(undo);
  });
  quiz.addEventListener("scroll", measureView);
  new ResizeObserver(measureView).observe(quiz);

  return {
    state: state,
    text: () => quiz.value,
    focus: () => quiz.focus(),
    disabled: () => quiz.disabled,
    // The name of the question file, quiz.txt while none is typed.
    questionFileName: () => fileName.value === "" ? "quiz.txt" : fileName.value,
    changed: changed,
    putStep: putStep,
    // `call(step, how)` follows each step of the page's: "done", "undone"
    // or "redone".
    onStep(call) { stepped = call; },
    // After a file is put in: its start in view.
    toStart() {
      quiz.setSelectionRange(0, 0);
      quiz.scrollTop = 0;
      editorView.top = 0;
    },
    showLineSizes(sizes) {
      lineSizes = sizes;
      drawGutter();
    },
    measureView: measureView,
    select: select,
    onTyped(call) { typed = call; },
  };
}
