// Flashcards in. A text that looks like a deck of flashcards is offered
// for import and never imported unasked: the editor holds it as it stands
// until the offer is taken. The deck reader is the program's own
// (src/cards/), on the editor's text, so the deck reads as the page read
// the file. `imported()` follows the quiz put in the deck's place.

function makeImport(program, editor, imported, offerChanged) {
  const importRegion = byId("import");
  const importSummary = byId("import-summary");
  const importControls = byId("import-controls");
  const fieldSeparator = byId("field-separator");
  const cardSeparator = byId("card-separator");
  const questionColumn = byId("question-column");
  const answerColumn = byId("answer-column");
  const importPart = byId("import-part");
  const importPartChoice = byId("import-part-choice");
  // The deck on offer: the file's name ("" for pasted text) and its text.
  let offeredDeck = null;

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

  // Offers the text for import where it looks like a deck.
  function offer(name, text) {
    if (!program.looksLikeDeck(name, text)) {
      withdraw();
      return;
    }
    offeredDeck = { name: name, bytes: program.encode(text) };
    fieldSeparator.value = "";
    cardSeparator.value = "";
    const deck = readDeck(false);
    fieldSeparator.value = deck.field_separator;
    cardSeparator.value = deck.card_separator;
    importControls.hidden = false;
    importRegion.hidden = false;
    showChoices(deck);
    showOffer(deck);
    offerChanged();
  }

  // The offer withdrawn, and what was said of an import.
  function withdraw() {
    const had = offeredDeck !== null;
    offeredDeck = null;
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
    if (offeredDeck === null) return;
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

  byId("import-cards").addEventListener("click", importCards);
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
    withdraw: withdraw,
    sayImported: sayImported,
    offered: () => offeredDeck !== null,
    // The name of the file whose deck is offered ("" for pasted text), or
    // null.
    offeredName: () => offeredDeck === null ? null : offeredDeck.name,
  };
}
