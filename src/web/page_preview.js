// The database as the handheld shows it, a page of questions at a time,
// and the whole quiz on paper.

const QUESTIONS_A_PAGE = 50;

function makePreview(program) {
  const previewName = byId("preview-name");
  const previewList = byId("preview-list");
  const pages = document.querySelector("#preview .pages");
  const pageShown = byId("page-shown");
  let previewPage = 0;
  let previewRecords = 0;

  function show(shown) {
    if (!shown) {
      const [lead, strong, count] = previewName.children;
      setText(lead, "There is no database to show yet.");
      setText(strong, "");
      setText(count, "");
      pages.hidden = true;
      for (const item of previewList.children) item.hidden = true;
      previewRecords = 0;
      return;
    }
    previewRecords = program.previewRecords();
    const name = program.previewText(-1);
    const questions = Math.ceil(previewRecords / 2);
    const pageCount = Math.max(1, Math.ceil(questions / QUESTIONS_A_PAGE));
    previewPage = Math.min(previewPage, pageCount - 1);
    const first = previewPage * QUESTIONS_A_PAGE;
    const last = Math.min(questions, first + QUESTIONS_A_PAGE);
    const pairs = Math.floor(previewRecords / 2);
    const [lead, strong, count] = previewName.children;
    setText(lead, "Database name: ");
    setText(strong, name);
    setText(count, " · " + counted(pairs, "question", "questions"));
    pages.hidden = pageCount === 1;
    setText(pageShown, "Questions " + (first + 1) + " to " + last + " of " + questions);
    byId("previous-page").disabled = previewPage === 0;
    byId("next-page").disabled = previewPage === pageCount - 1;
    // Only what changed is laid out again.
    const items = previewList.children;
    for (let q = first; q < last; ++q) {
      let item = items[q - first];
      if (item === undefined) {
        item = element("li");
        item.append(element("span", "", "number"), element("span", "", "record-text"),
                    element("span", "Answer", "label"), element("span", "", "record-text"));
        previewList.append(item);
      }
      item.hidden = false;
      const [number, question, label, answer] = item.children;
      setText(number, "Question " + (q + 1));
      setText(question, program.previewText(2 * q));
      const hasAnswer = 2 * q + 1 < previewRecords;
      setText(label, hasAnswer ? "Answer" : "No answer");
      setText(answer, hasAnswer ? program.previewText(2 * q + 1)
                                : "none: a last line without its answer counts for no question");
    }
    for (let k = last - first; k < items.length; ++k) items[k].hidden = true;
  }

  function turnPage(by) {
    previewPage += by;
    show(true);
  }
  byId("previous-page").addEventListener("click", () => turnPage(-1));
  byId("next-page").addEventListener("click", () => turnPage(1));

  // A question on paper, each part with its label, as the preview has it.
  function printedQuestion(question, answer) {
    const item = element("li");
    item.append(element("div", "Question", "label"), element("div", question, "record-text"),
                element("div", answer === null ? "No answer" : "Answer", "label"),
                element("div", answer ?? "", "record-text"));
    return item;
  }

  // The whole quiz on paper: the name, then every question and its answer,
  // numbered; without a database, the editor's lines as they stand.
  function print(text, hasDatabase) {
    const printed = byId("printed");
    const list = element("ol");
    let name;
    if (previewRecords > 0 || hasDatabase) {
      name = program.previewText(-1);
      for (let q = 0; 2 * q < previewRecords; ++q)
        list.append(printedQuestion(program.previewText(2 * q),
                                    2 * q + 1 < previewRecords ? program.previewText(2 * q + 1) : null));
    } else {
      const lines = text.split("\n");
      // A line feed after the last line adds no question, as it adds no
      // record.
      if (lines.length > 1 && lines[lines.length - 1] === "") lines.pop();
      name = lines[0];
      for (let k = 1; k < lines.length; k += 2) list.append(printedQuestion(lines[k], lines[k + 1] ?? null));
    }
    printed.replaceChildren(element("h1", name, "record-text"), list);
  }

  return { show: show, print: print };
}
