// Makes the Anki packages that the tests read, from Anki's documented
// schema: make_anki_package OUT KIND [NOTES]. KIND is one of
//   legacy        collection.anki2: Basic, Basic (and reversed card) and
//                 Cloze notes in the decks Languages and Languages::French,
//                 a suspended card and a card in a filtered deck
//   modern        the same cards as collection.anki21b (zstd, newer
//                 tables) beside the stub collection.anki2 of Anki 2.1.50
//   media         legacy, with a note that names a picture and a sound,
//                 and the media files
//   wal           legacy, its collection's header saying write-ahead
//                 logging, as a copy of an open collection does
//   large         NOTES Basic notes (20000 unless given) in collection.anki21b,
//                 the last with an empty answer
//   corpus FILE   the collection of a packages fuzzer's input (its first
//                 byte 1, then the collection.anki2)
// and the bad ones: not-zip, no-collection, not-sqlite, bad-zstd,
// zstd-bomb (a frame of 257 MiB without its size), other-schema, too-many-fields, missing-field,
// bomb (sizes of 4 GiB declared), climbing (an entry ../x).

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns one KIND into one package file at OUT, or stops with a message and status 1 at the first
// failure. The sample notes, cards, note types and decks are plain rows that main takes, sometimes
// alters, and hands to a collection maker, which fills an in-memory SQLite database and returns
// the bytes of its file. Those bytes, compressed for the newer form, become entries of a zip
// archive; a few bad kinds are written or patched as raw bytes instead. The page size is shared
// state, which main sets before the first database is made.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_anki_package: %s\n", what.c_str());
  std::exit(1);
}

// Takes several statements in one string, as sqlite3_exec runs them in turn; the table definitions
// rely on it. A failure shows only the first 80 characters of the SQL.
void run(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    fail(std::string(error ? error : "sqlite") + " in " + sql.substr(0, 80));
}

// Binds each value as text, or as a blob where it starts with "blob:".
void insert(sqlite3* db, const std::string& sql, const std::vector<std::string>& values) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    fail(sqlite3_errmsg(db));
  // SQLite numbers parameters from 1, so values[0] goes to ?1. Numbers come as text too: a column
  // declared integer converts "300" to the integer 300 when it is stored.
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string& value = values[k];
    int at = static_cast<int>(k) + 1;
    // The five characters of the mark are cut off, so "blob:" alone binds a blob of no bytes,
    // which is not NULL and passes a "not null" column. SQLITE_TRANSIENT makes SQLite keep its own
    // copy of the value.
    if (value.compare(0, 5, "blob:") == 0)
      sqlite3_bind_blob(statement, at, value.data() + 5, static_cast<int>(value.size() - 5),
                        SQLITE_TRANSIENT);
    else
      sqlite3_bind_text(statement, at, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
  }
  if (sqlite3_step(statement) != SQLITE_DONE) fail(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
}

// Ends the database's life: the bytes are copied out, SQLite's buffer is freed and the connection
// closed, so a caller must not use db afterwards.
std::string serialized(sqlite3* db) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  if (bytes == nullptr) fail("serialize");
  std::string file(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(db);
  return file;
}

// Small pages make small packages, for the fuzzer's corpus too; the large
// package has SQLite's own, as Anki's collections do.
int page_size = 512;

// The page size takes effect only while the database is still empty, so it is set here, before a
// caller creates a table.
sqlite3* new_database() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) fail("sqlite3_open");
  run(db, "PRAGMA page_size = " + std::to_string(page_size));
  return db;
}

// Used by both collection makers. The INSERT statements name no columns, so their values follow
// this order: 13 for col, 11 for notes, 18 for cards. A column added or moved here has to be
// changed there too.
const char* COMMON_TABLES =
    "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,"
    " scm integer not null, ver integer not null, dty integer not null, usn integer not null,"
    " ls integer not null, conf text not null, models text not null, decks text not null,"
    " dconf text not null, tags text not null);"
    "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,"
    " mod integer not null, usn integer not null, tags text not null, flds text not null,"
    " sfld integer not null, csum integer not null, flags integer not null, data text not null);"
    "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,"
    " ord integer not null, mod integer not null, usn integer not null, type integer not null,"
    " queue integer not null, due integer not null, ivl integer not null,"
    " factor integer not null, reps integer not null, lapses integer not null,"
    " left integer not null, odue integer not null, odid integer not null,"
    " flags integer not null, data text not null);";

// The type is the id of a Type. A field's text cannot hold '|' itself, since add_notes turns each
// one into a separator.
struct NoteRow {
  long long id;
  long long type;
  std::string fields;  // '|' between fields, as 0x1F in the collection
  std::string tags;
};
// For a plain note type ord is the template's place from 0; for a cloze note it is the cloze
// number less one, so c2 has ord 1. A queue of -1 means suspended. original_deck is 0 unless the
// card sits in a filtered deck.
struct CardRow {
  long long id;
  long long note;
  long long deck;
  int ord;
  int queue;
  long long original_deck;
};

// Rows go in as the vectors list them, with no sorting, so a reader that wants an order has to
// make it itself.
void add_notes(sqlite3* db, const std::vector<NoteRow>& notes, const std::vector<CardRow>& cards) {
  for (const NoteRow& note : notes) {
    std::string fields = note.fields;
    for (char& c : fields)
      if (c == '|') c = '\x1F';
    insert(db, "INSERT INTO notes VALUES (?1, ?2, ?3, 0, -1, ?4, ?5, '', 0, 0, '')",
           {std::to_string(note.id), "g" + std::to_string(note.id), std::to_string(note.type),
            note.tags, fields});
  }
  for (const CardRow& card : cards)
    insert(
        db,
        "INSERT INTO cards VALUES (?1, ?2, ?3, ?4, 0, -1, 0, ?5, 0, 0, 0, 0, 0, 0, 0, ?6, 0, '')",
        {std::to_string(card.id), std::to_string(card.note), std::to_string(card.deck),
         std::to_string(card.ord), std::to_string(card.queue), std::to_string(card.original_deck)});
}

// The decks: 1 Default, 10 Languages, 11 Languages::French, 12 a filtered
// deck. The note types: 100 Basic, 101 Basic (and reversed card), 102
// Cloze.
const long long LANGUAGES = 10, FRENCH = 11, FILTERED = 12;
const long long BASIC = 100, REVERSED = 101, CLOZE = 102;

// Inserted out of the order of their ids, as ids are times and an import
// can put them in any order.
std::vector<NoteRow> sample_notes() {
  // By id these run 100, 150, 200, 250, 300, the order in which package_test.cc expects their
  // cards. Note 300 has two cloze numbers and so two cards, and note 250 carries quotation marks
  // that must come through unchanged.
  return {{300, CLOZE, "{{c1::Paris}} is the capital of {{c2::France}}|Geography", ""},
          {100, BASIC, "Hello in <b>German</b>?|Hallo", " german "},
          {200, REVERSED, "chat|cat", ""},
          {150, BASIC, "Thank you in German?|Danke", ""},
          {250, BASIC, "dog|\"chien\"", ""}};
}
// Card ids run against the order of the notes, so sorting by card id would give another question
// file. Card 2 is the suspended one. Card 1 lies in the filtered deck but came from French, which
// makes five French cards: 1, 4, 5, 6 and 7.
std::vector<CardRow> sample_cards() {
  return {{7, 300, FRENCH, 1, 0, 0},       {6, 300, FRENCH, 0, 0, 0},
          {5, 200, FRENCH, 1, 0, 0},       {4, 200, FRENCH, 0, 0, 0},
          {3, 100, LANGUAGES, 0, 0, 0},    {2, 150, LANGUAGES, 0, -1, 0},
          {1, 250, FILTERED, 0, 0, FRENCH}};
}

struct Template {
  std::string name, question, answer;
};
// A field's or template's place in its vector is the ord written to the collection, so reordering
// either changes which template a card uses.
struct Type {
  long long id;
  std::string name;
  bool cloze;
  std::vector<std::string> fields;
  std::vector<Template> templates;
};

// Repeats the question above the rule, as Anki's own answer templates do; the tests expect only
// the Back part as the answer.
const char* BASIC_ANSWER = "{{FrontSide}}\n\n<hr id=answer>\n\n{{Back}}";

// Basic has to stay first, since main changes types[0] for missing-field. The reversed type's
// second template is the one that cards of ord 1 use, while the single Cloze template serves every
// cloze number.
std::vector<Type> sample_types() {
  return {{BASIC, "Basic", false, {"Front", "Back"}, {{"Card 1", "{{Front}}", BASIC_ANSWER}}},
          {REVERSED,
           "Basic (and reversed card)",
           false,
           {"Front", "Back"},
           {{"Card 1", "{{Front}}", BASIC_ANSWER},
            {"Card 2", "{{Back}}", "{{FrontSide}}\n\n<hr id=answer>\n\n{{Front}}"}}},
          {CLOZE,
           "Cloze",
           true,
           {"Text", "Back Extra"},
           {{"Cloze", "{{cloze:Text}}", "{{cloze:Text}}<br>\n{{Back Extra}}"}}}};
}

// Names are in the form people see, with "::" between the levels; modern_collection changes that
// separator for its own table.
std::map<long long, std::string> sample_decks() {
  return {{1, "Default"},
          {LANGUAGES, "Languages"},
          {FRENCH, "Languages::French"},
          {FILTERED, "Filtered Deck 1"}};
}

// JSON text of a string, for the older collection's col row.
std::string json(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // A quotation mark or backslash gets a backslash before it and is then added below like any
    // other character. Other control characters than a newline pass through raw, so the sample
    // texts must not hold them.
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

// Note types and decks go as JSON objects, keyed by id, into the models and decks columns of the
// single col row; notes and cards go into their own tables.
std::string legacy_collection(const std::vector<Type>& types,
                              const std::map<long long, std::string>& decks,
                              const std::vector<NoteRow>& notes,
                              const std::vector<CardRow>& cards) {
  sqlite3* db = new_database();
  run(db, COMMON_TABLES);
  std::string models = "{";
  for (const Type& type : types) {
    // A length above 1 means that an entry already follows the opening brace, so a comma is due.
    // The deck loop below uses the same test.
    if (models.size() > 1) models += ",";
    models += "\"" + std::to_string(type.id) + "\":{\"id\":" + std::to_string(type.id) +
              ",\"name\":" + json(type.name) + ",\"type\":" + (type.cloze ? "1" : "0") +
              ",\"flds\":[";
    for (std::size_t k = 0; k < type.fields.size(); ++k)
      models += std::string(k ? "," : "") + "{\"name\":" + json(type.fields[k]) +
                ",\"ord\":" + std::to_string(k) + ",\"sticky\":false}";
    models += "],\"tmpls\":[";
    for (std::size_t k = 0; k < type.templates.size(); ++k)
      models += std::string(k ? "," : "") + "{\"name\":" + json(type.templates[k].name) +
                ",\"ord\":" + std::to_string(k) + ",\"qfmt\":" + json(type.templates[k].question) +
                ",\"afmt\":" + json(type.templates[k].answer) + "}";
    models += "],\"css\":\".card {}\"}";
  }
  models += "}";
  std::string deck_json = "{";
  // Deck 12 becomes "12":{"id":12,"name":"Filtered Deck 1","dyn":1}; dyn is 1 for the filtered
  // deck alone.
  for (const auto& [id, name] : decks)
    deck_json += std::string(deck_json.size() > 1 ? "," : "") + "\"" + std::to_string(id) +
                 "\":{\"id\":" + std::to_string(id) + ",\"name\":" + json(name) +
                 ",\"dyn\":" + (id == FILTERED ? "1" : "0") + "}";
  deck_json += "}";
  insert(db, "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?1, ?2, '{}', '{}')",
         {models, deck_json});
  add_notes(db, notes, cards);
  return serialized(db);
}

// A protobuf varint: seven bits a byte, the lowest first, with the top bit set on each byte but
// the last. 300 gives AC 02: its low seven bits are 2C, 80 is added as more follows, and 2
// remains. Zero gives one zero byte.
std::string varint(unsigned long long value) {
  std::string bytes;
  while (value >= 0x80) {
    bytes += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  return bytes + static_cast<char>(value);
}
// A protobuf field of wire type 2: key, length, bytes. Field 3 holding ".card {}" starts 1A 08, as
// 3 << 3 | 2 is 26 and the text has 8 bytes.
std::string length_field(int number, const std::string& bytes) {
  return varint(static_cast<unsigned>(number) << 3 | 2) + varint(bytes.size()) + bytes;
}
// Wire type 0, whose key is the number shifted alone: field 1 with value 1 is 08 01.
std::string varint_field(int number, unsigned long long value) {
  return varint(static_cast<unsigned>(number) << 3) + varint(value);
}

// Anki's notetypes.proto: Notetype.Config has kind = 1 and css = 3;
// Notetype.Template.Config has q_format = 1, a_format = 2 and
// target_deck_id = 5.
std::string modern_collection(const std::vector<Type>& types,
                              const std::map<long long, std::string>& decks,
                              const std::vector<NoteRow>& notes,
                              const std::vector<CardRow>& cards) {
  sqlite3* db = new_database();
  run(db, COMMON_TABLES);
  // The col row leaves its JSON columns empty, so the note types and decks can be found only in
  // the tables made here.
  run(db,
      "CREATE TABLE notetypes (id integer not null primary key, name text not null,"
      " mtime_secs integer not null, usn integer not null, config blob not null);"
      "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null,"
      " config blob not null, primary key (ntid, ord)) without rowid;"
      "CREATE TABLE templates (ntid integer not null, ord integer not null, name text not null,"
      " mtime_secs integer not null, usn integer not null, config blob not null,"
      " primary key (ntid, ord)) without rowid;"
      "CREATE TABLE decks (id integer primary key not null, name text not null,"
      " mtime_secs integer not null, usn integer not null, common blob not null,"
      " kind blob not null);"
      "INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '');");
  for (const Type& type : types) {
    std::string config = length_field(3, ".card {}");
    // Put in front so that the fields stay in ascending order. Other types leave the kind out,
    // which protobuf reads as 0.
    if (type.cloze) config = varint_field(1, 1) + config;
    insert(db, "INSERT INTO notetypes VALUES (?1, ?2, 0, 0, ?3)",
           {std::to_string(type.id), type.name, "blob:" + config});
    for (std::size_t k = 0; k < type.fields.size(); ++k)
      insert(db, "INSERT INTO fields VALUES (?1, ?2, ?3, ?4)",
             {std::to_string(type.id), std::to_string(k), type.fields[k], "blob:"});
    for (std::size_t k = 0; k < type.templates.size(); ++k) {
      // Field 5 is written although it is zero, so a reader meets a number after the two strings
      // and has to step over it.
      std::string template_config = length_field(1, type.templates[k].question) +
                                    length_field(2, type.templates[k].answer) + varint_field(5, 0);
      insert(db, "INSERT INTO templates VALUES (?1, ?2, ?3, 0, 0, ?4)",
             {std::to_string(type.id), std::to_string(k), type.templates[k].name,
              "blob:" + template_config});
    }
  }
  for (const auto& [id, name] : decks) {
    std::string stored = name;
    // Each pass replaces one "::" and adds none, so searching again from the start comes to an
    // end. "Languages::French" is stored as Languages, the byte 1F, French.
    for (std::size_t at = stored.find("::"); at != std::string::npos; at = stored.find("::"))
      stored.replace(at, 2, "\x1F");
    // Both blobs are empty, so nothing in this table marks deck 12 as filtered; only the card's
    // original deck tells where it belongs.
    insert(db, "INSERT INTO decks VALUES (?1, ?2, 0, 0, ?3, ?4)",
           {std::to_string(id), stored, "blob:", "blob:"});
  }
  add_notes(db, notes, cards);
  return serialized(db);
}

// The collection.anki2 that a newer Anki writes beside its own: one note
// that asks to update Anki.
std::string stub_collection() {
  // The text ends in '|', so the note has an empty second field, as its type with two fields
  // needs.
  return legacy_collection(
      {{1, "Basic", false, {"Front", "Back"}, {{"Card 1", "{{Front}}", BASIC_ANSWER}}}},
      {{1, "Default"}},
      {{1, 1,
        "Please update to the latest Anki version, then import the .colpkg/.apkg file again.|",
        ""}},
      {{1, 1, 1, 0, 0, 0}});
}

// As Anki writes it: a frame without its size.
std::string zstd_frame(const std::string& bytes) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  // ZSTD_compressBound covers the worst case, so one call can finish the frame; anything left to
  // flush is taken as a failure. The spare room is cut off at output.pos below.
  std::string out(ZSTD_compressBound(bytes.size()) + 64, '\0');
  ZSTD_outBuffer output{&out[0], out.size(), 0};
  ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
  std::size_t left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_end);
  if (ZSTD_isError(left) || left != 0) fail("zstd");
  ZSTD_freeCCtx(context);
  out.resize(output.pos);
  return out;
}

// Writes the entries in the order given and replaces a file already at path, which the tests rely
// on when they make deck.apkg several times in one folder. Names are stored as they come, "../x"
// too.
void write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("zip_open " + path);
  std::vector<std::string> kept;
  // libzip does not copy the buffers and reads them only in zip_close, so the pointers must hold
  // until then. Without the reserve, a growing vector would move its strings, and a short one such
  // as "{}" keeps its bytes inside the string object.
  kept.reserve(entries.size());
  for (const auto& [name, bytes] : entries) {
    kept.push_back(bytes);
    zip_source_t* source = zip_source_buffer(archive, kept.back().data(), kept.back().size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) fail(zip_strerror(archive));
    // Anki stores its zstd frames as they are.
    if (name == "collection.anki21b")
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) fail(zip_strerror(archive));
}

// A file that cannot be opened gives an empty string and no error, so a caller that needs the
// content checks for that, as corpus does.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_whole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) fail("cannot write " + path);
}

// A frame of `size` zero bytes, made a piece at a time, without its size.
std::string zstd_zeros(std::size_t size) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  std::string zeros(1 << 20, '\0');
  std::string out;
  std::string room(ZSTD_CStreamOutSize(), '\0');
  for (std::size_t done = 0; done < size;) {
    std::size_t piece = std::min(zeros.size(), size - done);
    done += piece;
    ZSTD_inBuffer input{zeros.data(), piece, 0};
    // Only the last piece ends the frame. The earlier ones go in with ZSTD_e_continue, so the
    // frame's header is written before the encoder can know the total.
    ZSTD_EndDirective mode = done == size ? ZSTD_e_end : ZSTD_e_continue;
    for (bool finished = false; !finished;) {
      ZSTD_outBuffer output{&room[0], room.size(), 0};
      std::size_t left = ZSTD_compressStream2(context, &output, &input, mode);
      if (ZSTD_isError(left)) fail("zstd");
      out.append(room, 0, output.pos);
      // While pieces follow, the return value is only a hint, and the piece is done once its input
      // is used up. At the end the input may be used up with output still waiting, so the loop
      // runs until nothing is left to flush.
      finished = mode == ZSTD_e_end ? left == 0 : input.pos == input.size;
    }
  }
  ZSTD_freeCCtx(context);
  return out;
}

// Every size that the archive declares for its entries becomes 4 GiB
// less 2 bytes, in the local headers and in the directory.
void declare_huge_sizes(const std::string& path) {
  std::string bytes = read_whole(path);
  // Little-endian 0xFFFFFFFE, one less than the all-ones value by which a zip header sends its
  // reader to a zip64 field for the size.
  const char huge[4] = {'\xFE', '\xFF', '\xFF', '\xFF'};
  // The uncompressed size stands 22 bytes into a local header and 24 into a directory entry. The
  // compressed sizes before them stay true, so the entries' data can still be found.
  for (std::size_t at = bytes.find("PK\3\4"); at != std::string::npos;
       at = bytes.find("PK\3\4", at + 4))
    std::memcpy(&bytes[at + 22], huge, 4);
  for (std::size_t at = bytes.find("PK\1\2"); at != std::string::npos;
       at = bytes.find("PK\1\2", at + 4))
    std::memcpy(&bytes[at + 24], huge, 4);
  write_whole(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: make_anki_package OUT KIND [NOTES]");
  std::string out = argv[1];
  std::string kind = argv[2];
  // Has to come before legacy_collection below, which makes the first database for every kind.
  if (kind == "large") page_size = 4096;
  std::vector<Type> types = sample_types();
  std::map<long long, std::string> decks = sample_decks();
  std::vector<NoteRow> notes = sample_notes();
  std::vector<CardRow> cards = sample_cards();
  // Built from the unaltered samples. Kinds that change the types, notes or cards afterwards have
  // to build a collection of their own.
  std::string legacy = legacy_collection(types, decks, notes, cards);
  if (kind == "legacy") {
    write_zip(out, {{"collection.anki2", legacy}, {"media", "{}"}});
  } else if (kind == "corpus") {
    if (argc < 4) fail("corpus needs a file");
    std::string input = read_whole(argv[3]);
    // An empty input stops here, which also keeps substr(1) within the string.
    if (input.empty()) fail(std::string("cannot read ") + argv[3]);
    write_zip(out, {{"collection.anki2", input.substr(1)}});
  } else if (kind == "wal") {
    // Bytes 18 and 19 of an SQLite file are its write and read versions; 2 in both means
    // write-ahead logging. No log file goes with it.
    legacy[18] = legacy[19] = 2;
    write_zip(out, {{"collection.anki2", legacy}});
  } else if (kind == "modern") {
    // The media bytes are given with their length of 9, since the zero bytes among them would end
    // a plain C string early.
    write_zip(out,
              {{"collection.anki2", stub_collection()},
               {"collection.anki21b", zstd_frame(modern_collection(types, decks, notes, cards))},
               {"media", std::string("\x28\xB5\x2F\xFD\x00\x00\x01\x00\x00", 9)}});
  } else if (kind == "media") {
    // Ids 400 and 500 come after the sample's, so these cards follow the seven others in the
    // question file. One names a picture in its question and a sound in its answer; the other has
    // cloze braces in a note that is not Cloze.
    notes.push_back({400, BASIC, "Who sings? <img src=\"singer.jpg\">|[sound:song.mp3]Callas", ""});
    notes.push_back({500, BASIC, "Anki writes {{c1::a cloze}}|so", ""});
    cards.push_back({9, 500, LANGUAGES, 0, 0, 0});
    cards.push_back({8, 400, LANGUAGES, 0, 0, 0});
    write_zip(out, {{"collection.anki2", legacy_collection(types, decks, notes, cards)},
                    {"media", "{\"0\": \"singer.jpg\", \"1\": \"song.mp3\"}"},
                    {"0", "JPEG"},
                    {"1", "MP3"}});
  } else if (kind == "large") {
    long count = argc > 3 ? std::atol(argv[3]) : 20000;
    std::vector<NoteRow> many;
    std::vector<CardRow> many_cards;
    for (long k = 1; k <= count; ++k) {
      std::string n = std::to_string(k);
      // The empty answer falls on the last card, so with 1501 notes the problem lies in the second
      // quiz of a split, where its number must still count from the package's start.
      std::string answer =
          k == count ? ""
                     : "Answer number " + n + ", with <i>some</i> words of its own, " +
                           "as long as an answer is in a shared deck of words and phrases";
      many.push_back(
          {k, BASIC,
           "Question number " + n + ", a <b>longer</b> text as decks have it, to be read " +
               "and asked in its turn, with a few more words to fill a line or two|" + answer,
           "tag" + std::to_string(k % 50)});
      // Each note has one card with the same id. Odd ones go to Languages and even ones to French,
      // so 1501 cards put 750 in French.
      many_cards.push_back({k, k, k % 2 ? LANGUAGES : FRENCH, 0, 0, 0});
    }
    write_zip(out, {{"collection.anki2", stub_collection()},
                    {"collection.anki21b",
                     zstd_frame(modern_collection(types, decks, many, many_cards))}});
  } else if (kind == "not-zip") {
    // Starts with the signature of a zip entry, so a look at the first four bytes alone would take
    // it for an archive.
    write_whole(out, std::string("PK\3\4", 4) + "but no zip archive follows");
  } else if (kind == "no-collection") {
    write_zip(out, {{"media", "{}"}});
  } else if (kind == "not-sqlite") {
    write_zip(out, {{"collection.anki21", "SQLite it is not, nor any database at all."}});
  } else if (kind == "bad-zstd") {
    // The stub beside it is a good collection, and the expected message names collection.anki21b,
    // so falling back to the stub would fail the test. The frame has the right first four bytes
    // and no valid header after them.
    write_zip(out, {{"collection.anki2", stub_collection()},
                    {"collection.anki21b", std::string("\x28\xB5\x2F\xFD", 4) + "no frame"}});
  } else if (kind == "zstd-bomb") {
    // 257 << 20 is 269484032 bytes, one MiB more than the 256 MiB that quibcards reads.
    write_zip(out, {{"collection.anki2", stub_collection()},
                    {"collection.anki21b", zstd_zeros(std::size_t{257} << 20)}});
  } else if (kind == "other-schema") {
    sqlite3* db = new_database();
    run(db,
        "CREATE TABLE recipes (name text, steps text); INSERT INTO recipes VALUES ('tea', "
        "'boil');");
    write_zip(out, {{"collection.anki2", serialized(db)}});
  } else if (kind == "too-many-fields") {
    // Three fields for a type that names two, Front and Back.
    notes.push_back({400, BASIC, "one|two|three", ""});
    cards.push_back({8, 400, LANGUAGES, 0, 0, 0});
    write_zip(out, {{"collection.anki2", legacy_collection(types, decks, notes, cards)}});
  } else if (kind == "missing-field") {
    // Basic has neither Hint nor Picture. The conditional on Hint must count as empty, so only
    // Picture is reported, for the three Basic notes: cards 1, 2 and 5 of the package.
    types[0].templates[0].question = "{{Front}} {{#Hint}}({{Hint}}){{/Hint}}{{Picture}}";
    write_zip(out, {{"collection.anki2", legacy_collection(types, decks, notes, cards)}});
  } else if (kind == "bomb") {
    write_zip(out, {{"collection.anki2", legacy}});
    // Patches the finished file, so it has to follow write_zip; the collection inside is the good
    // legacy one.
    declare_huge_sizes(out);
  } else if (kind == "climbing") {
    // The collection is a good one, so only the second entry's name can be the reason to refuse
    // the package.
    write_zip(out, {{"collection.anki2", legacy}, {"../x", "outside"}});
  } else {
    fail("unknown kind " + kind);
  }
  return 0;
}
