// Flashcards in. A text that looks like a deck of flashcards is offered
// for import and never imported unasked: the editor holds it as it stands
// until the offer is taken. The deck reader is the program's own
// (src/cards/), on the editor's text, so the deck reads as the page read
// the file. `imported()` follows the quiz put in the deck's place. An Anki
// package is offered by the text deck that `packages` (page_packages.js)
// reads of it, one deck of it or every deck.

function makeImport(program, editor, imported, offerChanged, packages) {
  const importRegion = byId("import");
  const importSummary = byId("import-summary");
  const importControls = byId("import-controls");
  const fieldSeparator = byId("field-separator");
  const cardSeparator = byId("card-separator");
  const questionColumn = byId("question-column");
  const answerColumn = byId("answer-column");
  const importPart = byId("import-part");
  const importPartChoice = byId("import-part-choice");
  const importDeck = byId("import-deck");
  const importDeckChoice = byId("import-deck-choice");
  const importButton = byId("import-cards");
  // The deck on offer: the file's name ("" for pasted text) and its text;
  // for a package, its bytes too.
  let offeredDeck = null;
  // Each deck picked reads the package again; only the newest counts.
  let deckReads = 0;

  const shownSeparator = (typed) => typed === "tab" || typed === "newline" ? typed : "\u201C" + typed + "\u201D";
  // With the columns the lists show; "" and "" for the deck's own, after
  // the separators change.
  const readDeck = (columns) => program.readDeck(offeredDeck.name, offeredDeck.bytes, fieldSeparator.value,
                                                 cardSeparator.value, columns ? questionColumn.value : "",
                                                 columns ? answerColumn.value : "");

  function option(value, label) {
    const item = document.createElement("option");
    item.value = value;
    item.textContent = label;
    return item;
  }

  // Each column by its number and name, with the first card's text; and
  // the parts of a deck larger than a quiz.
  function showChoices(deck) {
    const columns = deck.columns.map((column, k) => (k + 1) + (column.name === "" ? "" : " " + column.name) +
                                     (column.first === "" ? "" : ": " + column.first));
    for (const [list, chosen] of [[questionColumn, deck.question_column], [answerColumn, deck.answer_column]]) {
      list.replaceChildren(...columns.map((label, k) => option(String(k + 1), label)));
      list.value = String(chosen);
    }
    importPart.replaceChildren(...deck.parts.map((part, k) =>
        option(String(k + 1), "cards " + part.first + " to " + part.last)));
    importPartChoice.hidden = deck.parts.length === 0;
  }

  function showOffer(deck) {
    const first = deck.first.map((card, k) => (k + 1) + ". " + card[0] + " \u2192 " + card[1]).join("; ");
    setText(importSummary, "This looks like flashcards: " + deck.made + ", with " +
            shownSeparator(deck.field_separator) + " between question and answer and " +
            shownSeparator(deck.card_separator) + " between cards" + (first === "" ? "" : ". " + first) +
            ". Import them as a quiz named " + deck.name + ", or keep the text as it is.");
  }

  // The deck read with the separators it gives itself, offered.
  function offerRead() {
    fieldSeparator.value = "";
    cardSeparator.value = "";
    const deck = readDeck(false);
    fieldSeparator.value = deck.field_separator;
    cardSeparator.value = deck.card_separator;
    importControls.hidden = false;
    importRegion.hidden = false;
    showChoices(deck);
    showOffer(deck);
  }

  // Offers the text for import where it looks like a deck.
  function offer(name, text) {
    if (!program.looksLikeDeck(name, text)) {
      withdraw();
      return;
    }
    offeredDeck = { name: name, bytes: program.encode(text), packageBytes: null,
                    again: (same) => offer(name, same) };
    importDeckChoice.hidden = true;
    offerRead();
    offerChanged();
  }

  // Offers a package's every deck, and lists its decks to pick one from.
  function offerPackage(name, bytes, read) {
    offeredDeck = { name: name, bytes: program.encode(read.deck_text), packageBytes: bytes,
                    again: () => offerPackage(name, bytes, read) };
    ++deckReads;
    importButton.disabled = false;
    importDeck.replaceChildren(option("", "every deck: " + counted(read.cards, "card", "cards")),
                               ...read.decks.map((deck) => option(deck.name, deck.name + ": " +
                                                                 counted(deck.cards, "card", "cards"))));
    importDeck.value = "";
    importDeckChoice.hidden = false;
    offerRead();
    offerChanged();
  }

  // The package read again for the deck picked. Until it is, the import
  // waits; a refusal is said in the offer's place.
  async function deckChanged() {
    if (offeredDeck === null || offeredDeck.packageBytes === null) return;
    const reading = ++deckReads;
    const offered = offeredDeck;
    importButton.disabled = true;
    let read;
    try {
      read = await packages.read(offered.name, offered.packageBytes, importDeck.value);
    } catch (error) {
      read = { refusal: "Reading " + offered.name + " failed: " + (error && error.message ? error.message : error) };
    }
    if (reading !== deckReads || offeredDeck !== offered) return;
    if (read.refusal !== "") {
      setText(importSummary, read.refusal.trim());
    } else {
      offered.bytes = program.encode(read.deck_text);
      offerRead();
      importButton.disabled = false;
    }
    countUp("decks");
  }

  // The offer withdrawn, and what was said of an import.
  function withdraw() {
    const had = offeredDeck !== null;
    offeredDeck = null;
    importButton.disabled = false;
    importRegion.hidden = true;
    setText(importSummary, "");
    if (had) offerChanged();
  }

  // What the import did, said again when it is redone.
  function sayImported(text) {
    importControls.hidden = true;
    importRegion.hidden = false;
    setText(importSummary, text);
  }

  function separatorsChanged() {
    if (offeredDeck === null) return;
    const deck = readDeck(false);
    showChoices(deck);
    showOffer(deck);
  }

  function columnsChanged() {
    if (offeredDeck !== null) showOffer(readDeck(true));
  }

  // The quiz in place of the deck, one step to undo; the summary then says
  // what the import changed.
  function importCards() {
    if (offeredDeck === null || importButton.disabled) return;
    const deck = readDeck(true);
    // A deck larger than a quiz comes in a part at a time.
    const number = deck.parts.length === 0 ? 0 : Number(importPart.value);
    const part = number === 0 ? null : deck.parts[number - 1];
    const text = program.deckQuiz(number);
    const step = editor.putStep(text, { name: part === null ? deck.file_name : part.file_name });
    offeredDeck = null;
    editor.changed();
    const what = part === null ? deck.made
        : "cards " + part.first + " to " + part.last + ", part " + number + " of " + deck.parts.length + ",";
    step.said.summary = "Imported " + what + " as the quiz " + (part === null ? deck.name : part.name) + ": " +
        (deck.changes.length === 0 ? "nothing changed" : deck.changes.join("; ")) + ". Ctrl+Z undoes the import.";
    sayImported(step.said.summary);
    imported();
    editor.focus();
  }

  importButton.addEventListener("click", importCards);
  importDeck.addEventListener("change", deckChanged);
  byId("keep-text").addEventListener("click", function () {
    withdraw();
    editor.focus();
  });
  fieldSeparator.addEventListener("input", separatorsChanged);
  cardSeparator.addEventListener("input", separatorsChanged);
  questionColumn.addEventListener("change", columnsChanged);
  answerColumn.addEventListener("change", columnsChanged);

  return {
    offer: offer,
    offerPackage: offerPackage,
    withdraw: withdraw,
    sayImported: sayImported,
    offered: () => offeredDeck !== null,
    // What offers the deck on offer again, given the editor's text, or
    // null: a package is offered again with its decks to pick from.
    offering: () => offeredDeck === null ? null : offeredDeck.again,
  };
}
