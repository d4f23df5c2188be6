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
  // undoes them in its own steps. A text that the page puts in (a file
  // opened, the example, a new quiz, characters replaced) goes in as one
  // insertion, which the browser undoes in one step too, where it is short;
  // a long one would take the browser seconds that way (an editing step for
  // every line break), so it is set at once, which ends the browser's
  // history there, and the page keeps that one step itself.
  const INSERTED_LINE_BREAKS = 200;
  const pageSteps = { undone: [], redone: [] };
  // While the page puts a text in, the input events are its own.
  let putting = false;

  function lineBreaks(text, most) {
    let count = 0;
    for (let k = text.indexOf("\n"); k !== -1 && count <= most; k = text.indexOf("\n", k + 1)) ++count;
    return count;
  }

  // Puts `text` in place of [start, end) of the editor's text.
  function putText(text, start = 0, end = quiz.value.length) {
    const before = quiz.value;
    if (start === end && text === "") return;
    putting = true;
    quiz.focus();
    if (lineBreaks(text, INSERTED_LINE_BREAKS) <= INSERTED_LINE_BREAKS &&
        lineBreaks(before, INSERTED_LINE_BREAKS) <= INSERTED_LINE_BREAKS) {
      quiz.setSelectionRange(start, end);
      document.execCommand(text === "" ? "delete" : "insertText", false, text);
    } else {
      quiz.value = before.slice(0, start) + text + before.slice(end);
      pageSteps.undone.push({ before: before, after: quiz.value });
      pageSteps.redone = [];
    }
    putting = false;
  }

  // Undo and redo go to the browser first; where it has nothing to undo
  // (its history ends at a text the page set), the page's own step is
  // taken.
  function undoOrRedo(undo) {
    const was = quiz.value;
    pageStep(was, undo);
    if (quiz.value !== was) followFileSteps(was, undo);
  }
  function pageStep(was, undo) {
    document.execCommand(undo ? "undo" : "redo");
    if (quiz.value !== was) return;
    const from = undo ? pageSteps.undone : pageSteps.redone;
    const to = undo ? pageSteps.redone : pageSteps.undone;
    const step = from[from.length - 1];
    if (step === undefined || was !== (undo ? step.after : step.before)) return;
    from.pop();
    to.push(step);
    quiz.value = undo ? step.before : step.after;
    changed();
  }

  // A whole new text with the file it came from: its name and, where the
  // file's own bytes are converted, those bytes. Undone or redone, the
  // name and the bytes come back with the text.
  const fileSteps = [];
  const FILE_STEPS_KEPT = 20;
  function putWhole(text, name, bytes) {
    const step = { before: quiz.value, nameBefore: fileName.value, bytesBefore: state.openedBytes,
                   after: "", nameAfter: name, bytesAfter: bytes };
    putText(text);
    step.after = quiz.value;
    fileName.value = name;
    state.openedBytes = bytes;
    fileSteps.push(step);
    if (fileSteps.length > FILE_STEPS_KEPT) fileSteps.shift();
  }
  function followFileSteps(was, undo) {
    for (let k = fileSteps.length - 1; k >= 0; --k) {
      const step = fileSteps[k];
      if (was !== (undo ? step.after : step.before) || quiz.value !== (undo ? step.before : step.after)) continue;
      fileName.value = undo ? step.nameBefore : step.nameAfter;
      state.openedBytes = undo ? step.bytesBefore : step.bytesAfter;
      return;
    }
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
  }

  function measureView() {
    editorView.top = quiz.scrollTop;
    editorView.height = quiz.clientHeight;
    editorView.lineHeight = parseFloat(getComputedStyle(quiz).lineHeight);
    drawGutter();
  }

  // Selects line `line` (counted from 1) of the editor.
  function selectLine(line) {
    const text = quiz.value;
    let start = 0;
    for (let k = 1; k < line && start !== -1; ++k) {
      start = text.indexOf("\n", start);
      if (start !== -1) ++start;
    }
    if (start === -1) start = text.length;
    let end = text.indexOf("\n", start);
    if (end === -1) end = text.length;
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
  quiz.addEventListener("beforeinput", function () {
    emptyBefore = quiz.value === "";
    beforeSeen = true;
  });
  quiz.addEventListener("input", function (event) {
    const wasEmpty = beforeSeen ? emptyBefore : state.lastSeen === "";
    beforeSeen = false;
    state.lastSeen = quiz.value;
    if (putting) return;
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
    putText: putText,
    putWhole: putWhole,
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
    selectLine: selectLine,
    onTyped(call) { typed = call; },
  };
}
