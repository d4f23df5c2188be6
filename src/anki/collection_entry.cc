/*
 * Finds the collection in a zip archive and reads it into memory, handing back either its bytes or
 * a refusal with its reason. read_collection_entry opens the archive over the package's bytes,
 * goes through the entry names, picks the newest collection and checks its declared size;
 * read_entry then takes it out piece by piece, through zstd where the name calls for it. The state
 * behind the zip source is shared by both, as it tells a failed read of the package from an
 * archive that is broken.
 */
#include "anki/collection_entry.h"

#include <zip.h>

#include <memory>
#include <string_view>

#include "anki/entry_name.h"
#include "anki/zip_source.h"
#include "anki/zstd_stream.h"

namespace {

// Newest first.
constexpr const char* COLLECTION_NAMES[] = {"collection.anki21b", "collection.anki21",
                                            "collection.anki2"};
// Only this name is passed through zstd; the other two hold the database as the zip gives it.
constexpr std::string_view COMPRESSED_NAME = "collection.anki21b";

// The pieces in which an entry is read.
constexpr std::size_t PIECE = 64 * 1024;

// zip_discard closes the archive without writing changes back, which suits one opened read only.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

std::string zip_words(zip_error_t* error) { return zip_error_strerror(error); }

// Reads the entry whole into `entry.bytes`, through zstd where it is
// compressed; the bound holds however the entry lies about its size.
void read_entry(zip_t* archive, zip_uint64_t index, ZipSourceState& source, PackageBytes& package,
                CollectionEntry& entry) {
  Entry file(zip_fopen_index(archive, index, 0));
  if (!file) {
    // A failed read of the package surfaces as a libzip error as well, so the source is asked
    // first; otherwise a disk error would be reported as a broken entry.
    entry.refusal =
        source.failed() ? PackageRefusal::cannot_read : PackageRefusal::undecodable_collection;
    entry.detail = source.failed() ? package.failure_reason() : zip_strerror(archive);
    return;
  }
  bool compressed = entry.collection == COMPRESSED_NAME;
  std::string piece(PIECE, '\0');
  ZstdStream zstd(entry.bytes, MAX_COLLECTION_BYTES);
  std::size_t raw = 0;
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), &piece[0], piece.size());
    if (got < 0) {
      entry.refusal =
          source.failed() ? PackageRefusal::cannot_read : PackageRefusal::undecodable_collection;
      entry.detail = source.failed() ? package.failure_reason()
                                     : zip_error_strerror(zip_file_get_error(file.get()));
      return;
    }
    if (got == 0) break;
    // Counts what the zip yields, before zstd; the decompressed size has its own bound in the
    // ZstdStream. An entry of exactly MAX_COLLECTION_BYTES passes, one byte more is refused.
    raw += static_cast<std::size_t>(got);
    if (raw > MAX_COLLECTION_BYTES) {
      entry.refusal = PackageRefusal::collection_too_large;
      return;
    }
    std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
    if (!compressed) {
      entry.bytes.append(bytes);
      continue;
    }
    ZstdStream::State state = zstd.feed(bytes);
    if (state == ZstdStream::State::too_large) entry.refusal = PackageRefusal::collection_too_large;
    if (state == ZstdStream::State::undecodable) {
      entry.refusal = PackageRefusal::undecodable_collection;
      entry.detail = zstd.reason();
    }
    // Both refusals set above leave here, with entry.bytes possibly filled in part; the caller
    // clears them.
    if (state != ZstdStream::State::going) return;
  }
  // Input may end with each piece accepted and the stream still not complete, so the end is
  // checked on its own.
  if (compressed && zstd.finish() != ZstdStream::State::going) {
    entry.refusal = PackageRefusal::undecodable_collection;
    entry.detail = zstd.reason();
  }
}

}  // namespace

CollectionEntry read_collection_entry(PackageBytes& package) {
  // Declared before the archive and so destroyed after it: the state outlives the zip handle
  // opened on it.
  ZipSourceState source(package);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* made = source.make_source(&error);
  Archive archive(made ? zip_open_from_source(made, ZIP_RDONLY, &error) : nullptr);
  if (!archive) {
    // libzip takes over the source only when the open succeeds; after a failure it is still ours
    // to free.
    if (made) zip_source_free(made);
    // Copied before zip_error_fini, since the text belongs to the error.
    std::string words = zip_words(&error);
    zip_error_fini(&error);
    if (source.failed())
      return refused<CollectionEntry>(PackageRefusal::cannot_read, package.failure_reason());
    return refused<CollectionEntry>(PackageRefusal::not_zip, words);
  }
  zip_error_fini(&error);

  zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  zip_int64_t chosen = -1;
  // Starts one past the last name and falls with each better match. With collection.anki2 first,
  // rank becomes 2; a later collection.anki21b is still compared and makes it 0. As only ranks
  // below the current one are tried, the first of two entries with the same name is kept.
  std::size_t rank = sizeof COLLECTION_NAMES / sizeof COLLECTION_NAMES[0];
  for (zip_int64_t index = 0; index < entries; ++index) {
    const char* name =
        zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    if (name == nullptr) continue;
    // Checked for each named entry, before and after a collection is found, so one such name
    // refuses the package wherever it stands.
    if (climbs_out(name)) return refused<CollectionEntry>(PackageRefusal::climbing_path, name);
    for (std::size_t k = 0; k < rank; ++k) {
      if (std::string_view(name) != COLLECTION_NAMES[k]) continue;
      rank = k;
      chosen = index;
    }
  }
  if (chosen < 0) return refused<CollectionEntry>(PackageRefusal::no_collection, "");

  CollectionEntry entry;
  entry.collection = COLLECTION_NAMES[rank];
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(chosen), 0, &stat) != 0)
    return refused<CollectionEntry>(PackageRefusal::undecodable_collection,
                                    zip_strerror(archive.get()), entry.collection);
  // A zip bomb declares its sizes: it is refused before a byte is read.
  if (((stat.valid & ZIP_STAT_SIZE) && stat.size > MAX_COLLECTION_BYTES) ||
      ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_size > MAX_COLLECTION_BYTES))
    return refused<CollectionEntry>(PackageRefusal::collection_too_large, "", entry.collection);
  // The declared size was held to the bound above, so the reservation cannot exceed it; it is only
  // a hint, and read_entry counts the real bytes.
  if (stat.valid & ZIP_STAT_SIZE) entry.bytes.reserve(static_cast<std::size_t>(stat.size));
  read_entry(archive.get(), static_cast<zip_uint64_t>(chosen), source, package, entry);
  if (entry.refusal != PackageRefusal::none) entry.bytes.clear();
  return entry;
}
