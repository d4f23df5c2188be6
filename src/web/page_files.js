// Files: the links that save the question file, the database and the
// deck, and a file opened from the chooser or dropped on the page.

// A browser saves no file whose name starts with a dot: it drops the
// dots, so the page drops them itself and shows the name that is saved.
// Nothing but dots and an extension saves under quiz's name instead.
function savedName(name, extension) {
  const shown = name.replace(/^\.+/, "");
  return shown === "" || shown === extension ? "quiz." + extension : shown;
}

// A link that saves a file, and where its bytes come from. Making the
// file of the largest quiz takes milliseconds, so after a change it is
// made when the browser is idle, or at the latest when the link is
// followed; the link keeps its address meanwhile, so that it stays a link.
function makeSaving() {
  const saving = (id) => ({ link: byId(id), address: null, bytes: null, stale: false });
  const links = { questionFile: saving("save-question-file"), database: saving("save-database"),
                  cards: saving("save-cards") };
  let filesPending = false;

  function makeFile(saved) {
    if (!saved.stale) return;
    if (saved.address !== null) URL.revokeObjectURL(saved.address);
    saved.address = URL.createObjectURL(new Blob([saved.bytes()], { type: "application/octet-stream" }));
    saved.link.href = saved.address;
    saved.stale = false;
  }

  // Offers the file `bytes()` gives under `name`, or nothing where `bytes`
  // is null; the link says `text`.
  function offer(saved, bytes, name, text) {
    setText(saved.link, text);
    if (bytes === null) {
      // The last file's address is kept, unused, so that the next file can
      // be made when the browser is idle: a key that mends a refusal does
      // not wait for it.
      saved.bytes = null;
      saved.stale = false;
      saved.link.removeAttribute("href");
      return;
    }
    saved.link.download = name;
    saved.bytes = bytes;
    saved.stale = true;
    if (saved.address === null) {
      makeFile(saved);
      return;
    }
    saved.link.href = saved.address;
    if (!filesPending) {
      filesPending = true;
      requestIdleCallback(function () {
        filesPending = false;
        for (const each of Object.values(links)) makeFile(each);
      }, { timeout: 500 });
    }
  }

  return {
    links: links,
    offer: offer,
    // A change not yet checked is checked (`beforeSaving()`) before its
    // file is saved, and the file is made now if it was not yet;
    // `saved(link)` follows a file saved.
    onSave(beforeSaving, saved) {
      for (const each of Object.values(links)) {
        each.link.addEventListener("click", function (event) {
          beforeSaving();
          makeFile(each);
          if (!each.link.hasAttribute("href")) {
            event.preventDefault();
            return;
          }
          saved(each);
        });
      }
    },
    clear() {
      offer(links.questionFile, null, "", "Save the question file");
      offer(links.database, null, "", "Save the database");
      offer(links.cards, null, "", "Save as flashcards");
    },
  };
}

const OPENED_NOTES = {
  handheld: "read in the handheld's characters (Windows-1252).",
  utf8: "read as UTF-8.",
  utf8_with_bom: "read as UTF-8, and its byte order mark dropped.",
  utf16: "read as UTF-16.",
  utf16_without_mark: "read as UTF-16: it has no byte order mark, but its zero bytes are UTF-16's.",
  database: "read as quibdump reads a database; the editor holds the question file that gives it back.",
};

// Opening a file into the editor. `page` gives: the status line said
// (`say(text, refused)`), the result cleared (`clear(text)`), the check
// (`check()`), the offer of a deck (`offerDeck(name, text)`), and Anki's
// packages (`packages`, page_packages.js) and their offer
// (`offerPackage(name, bytes, read)`).
function makeOpening(program, editor, page) {
  let openings = 0;
  // The opening in progress, whose file is about to replace the text.
  let opened = null;

  // An exception as what it is; where memory ran out, what to do.
  function failureText(what, error) {
    const message = error && error.message ? error.message : String(error);
    const memory = /memory|OOM|allocat/i.test(message);
    return what + " failed: " + message + "." +
           (memory ? " The quiz is too large for this page's memory; reload the page." : "");
  }

  function refused(text) {
    opened = null;
    page.say(text, true);
    countUp("opened");
  }

  async function open(file) {
    if (editor.state.unsaved && !confirm("The quiz in the editor has changes that are not saved. Open " +
                                         file.name + " in its place?")) return;
    // Counted only once it goes ahead: a file not opened after all leaves
    // one still being read to go on.
    const opening = ++openings;
    // Until the file is in the editor, no check reads the text it replaces.
    opened = opening;
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      if (opening !== openings) return;
      opened = null;
      editor.state.openedBytes = null;
      page.clear("Could not read " + file.name + ": " + (error && error.message ? error.message : error) +
                 " The editor keeps what it held; nothing is offered to save until it is checked again.");
      countUp("opened");
      return;
    }
    // Only the newest file counts: one chosen while this one was read has
    // taken its place.
    if (opening !== openings) return;
    if (page.packages.isPackage(bytes)) {
      openPackage(file, bytes, opening);
      return;
    }
    let read;
    try {
      read = program.open(file.name, bytes);
    } catch (error) {
      opened = null;
      page.clear(failureText("Opening " + file.name + " (" + file.size + " bytes)", error));
      countUp("opened");
      return;
    }
    const kind = read.kind;
    if (kind === "too_large") {
      refused("Did not open " + file.name + ": its text is " + bytes.length + " bytes long, more than the " +
              page.limits().file_bytes + " bytes of the largest question file that quibmake converts. " +
              "The editor keeps what it held.");
      return;
    }
    if (kind === "refused_database") {
      refused("Did not open " + file.name + ", which quibdump refuses: " + read.messages.trim() +
              ". The editor keeps what it held.");
      return;
    }
    const text = program.openedText();
    const own = kind === "handheld" || kind === "database" ? program.openedQuestionFile() : null;
    // The editor, its history, the messages and the file to save change in
    // this one task, so that no check can come between them.
    const step = editor.putStep(text.replace(/\r\n?/g, "\n"), { name: program.openedName(), bytes: own });
    editor.state.unsaved = false;
    opened = null;
    editor.toStart();
    step.said.status = "Opened " + file.name + ", " + OPENED_NOTES[kind] +
                       (read.messages === "" ? "" : " " + read.messages.trim());
    page.say(step.said.status, false);
    if (kind !== "database") page.offerDeck(file.name, editor.text());
    page.check();
    countUp("opened");
  }

  // A package is read by its own module, which may have to start first:
  // the editor holds the text deck it gives, offered for import as a deck
  // file is.
  async function openPackage(file, bytes, opening) {
    let read;
    try {
      read = await page.packages.read(file.name, bytes, "");
    } catch (error) {
      if (opening !== openings) return;
      opened = null;
      page.clear(failureText("Reading " + file.name + " (" + file.size + " bytes)", error));
      countUp("opened");
      return;
    }
    if (opening !== openings) return;
    if (!read.supported) {
      refused("Did not open " + file.name + ", an Anki package: this page was built without SQLite, zstd " +
              "and libzip, and reads none. The editor keeps what it held.");
      return;
    }
    if (read.refusal !== "") {
      refused("Did not open " + file.name + ", which quibcards refuses: " + read.refusal.trim() +
              ". The editor keeps what it held.");
      return;
    }
    const step = editor.putStep(read.deck_text, { name: file.name });
    editor.state.unsaved = false;
    opened = null;
    editor.toStart();
    step.said.status = "Opened " + file.name + ", " + packageSummary(read);
    page.say(step.said.status, false);
    page.offerPackage(file.name, bytes, read);
    page.check();
    countUp("opened");
  }

  // The chooser is emptied again, so that choosing the same file once
  // more, after it was changed, opens it again.
  const chooser = byId("question-file");
  chooser.addEventListener("change", function () {
    const file = chooser.files.length > 0 ? chooser.files[0] : null;
    chooser.value = "";
    if (file !== null) open(file);
  });

  // A file dropped anywhere opens in the editor; text dropped on the editor
  // goes in as typed text does.
  const dropZone = byId("drop-zone");
  window.addEventListener("dragover", function (event) {
    event.preventDefault();
    const files = event.dataTransfer && [...event.dataTransfer.types].includes("Files");
    if (files) {
      event.dataTransfer.dropEffect = "copy";
      dropZone.classList.add("dragging");
    }
  });
  window.addEventListener("dragleave", function () { dropZone.classList.remove("dragging"); });
  window.addEventListener("drop", function (event) {
    dropZone.classList.remove("dragging");
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length > 0) {
      event.preventDefault();
      if (!editor.disabled()) open(files[0]);
    } else if (event.target !== byId("quiz")) {
      event.preventDefault();
    }
  });

  return {
    // Whether a file is about to replace the text.
    opening: () => opened !== null,
    failureText: failureText,
  };
}
