#include "config/drive_table.h"

#include <shapefil.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/dbf_header.h"
#include "config/table_codes.h"
#include "pc/table_file.h"

namespace qox {
namespace {

constexpr int kRetryColumn = 65;
constexpr std::string_view kRetryText = "Retry? (Y/N)";

// shapelib reads the table through these hooks, from the descriptor that was
// opened and locked, never by opening the path again. The hooks get no
// context but the file name, so the name carries the TableFile's address.
constexpr std::string_view kHookName = "qox-table-";
constexpr std::string_view kHookExtension = ".dbf";  // shapelib appends it

struct HookCursor {
  const TableFile* file;
  std::uint64_t position;
};

HookCursor* cursor_of(SAFile handle) { return reinterpret_cast<HookCursor*>(handle); }

SAFile hook_open(const char* name, const char* /*access*/) {
  // shapelib also looks for a code page file beside the table; there is none.
  std::string_view text(name);
  if (!text.starts_with(kHookName) || !text.ends_with(kHookExtension)) return nullptr;
  text.remove_prefix(kHookName.size());
  text.remove_suffix(kHookExtension.size());
  std::uintptr_t address = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), address);
  if (error != std::errc{} || end != text.data() + text.size()) return nullptr;
  auto* cursor = new HookCursor{reinterpret_cast<const TableFile*>(address), 0};
  return reinterpret_cast<SAFile>(cursor);
}

SAOffset hook_read(void* buffer, SAOffset size, SAOffset count, SAFile handle) {
  HookCursor& cursor = *cursor_of(handle);
  const std::uint64_t file_size = cursor.file->size();
  if (size == 0 || cursor.position >= file_size) return 0;
  const std::uint64_t wanted = std::min<std::uint64_t>(std::uint64_t{size} * count,
                                                       file_size - cursor.position);
  const std::uint64_t whole = wanted - wanted % size;
  if (!cursor.file->read_at(cursor.position,
                            {static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(whole)}))
    return 0;
  cursor.position += whole;
  return static_cast<SAOffset>(whole / size);
}

// The table is rewritten by DriveTable itself, byte for byte; shapelib never
// writes.
SAOffset hook_write(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset hook_seek(SAFile handle, SAOffset offset, int whence) {
  HookCursor& cursor = *cursor_of(handle);
  if (whence == SEEK_SET)
    cursor.position = offset;
  else if (whence == SEEK_CUR)
    cursor.position += offset;
  else if (whence == SEEK_END)
    cursor.position = cursor.file->size() + offset;
  else
    return static_cast<SAOffset>(-1);
  return 0;
}

SAOffset hook_tell(SAFile handle) { return static_cast<SAOffset>(cursor_of(handle)->position); }
int hook_flush(SAFile) { return 0; }
int hook_close(SAFile handle) {
  delete cursor_of(handle);
  return 0;
}
int hook_remove(const char*) { return -1; }
// shapelib's complaints would land on the terminal; the open-failure line
// reports the failure instead.
void hook_error(const char*) {}
double hook_atof(const char* text) { return std::strtod(text, nullptr); }

SAHooks table_hooks() {
  SAHooks hooks{};
  hooks.FOpen = hook_open;
  hooks.FRead = hook_read;
  hooks.FWrite = hook_write;
  hooks.FSeek = hook_seek;
  hooks.FTell = hook_tell;
  hooks.FFlush = hook_flush;
  hooks.FClose = hook_close;
  hooks.Remove = hook_remove;
  hooks.Error = hook_error;
  hooks.Atof = hook_atof;
  return hooks;
}

// A field of the record: byte offset from the record's start and width.
struct FieldPlace {
  int offset = 0;
  int width = 0;
};

std::optional<FieldPlace> field_place(DBFHandle dbf, const char* name, char type) {
  const int index = DBFGetFieldIndex(dbf, name);
  if (index < 0 || DBFGetNativeFieldType(dbf, index) != type) return std::nullopt;
  int width = 0;
  int decimals = 0;
  DBFGetFieldInfo(dbf, index, nullptr, &width, &decimals);
  if (width < 1 || decimals != 0) return std::nullopt;
  return FieldPlace{dbf->panFieldOffset[index], width};
}

// The number a numeric field holds: spaces around an optional sign and
// digits. Anything else (blank, a fraction, letters, a number too large)
// holds no number.
std::optional<int> parse_number(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // from_chars takes a leading "-" but not a "+".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

struct DriveTable::Impl {
  TableFile file;
  DBFHandle dbf = nullptr;
  dbf::Shape shape;
  FieldPlace letter;
  FieldPlace number;
  int current = -1;

  ~Impl() {
    if (dbf) DBFClose(dbf);
  }

  // 0 once the table is open and usable, else the code to show.
  int open(const std::filesystem::path& path);
  // The raw bytes of one record, or nothing when it cannot be read.
  const char* record(int index) const { return DBFReadTuple(dbf, index); }
  std::string_view field(const char* record, FieldPlace place) const {
    return {record + place.offset, static_cast<std::size_t>(place.width)};
  }
};

int DriveTable::Impl::open(const std::filesystem::path& path) {
  if (const int code = file.open(path); code != 0)
    return code == TableFile::kNotARegularFile ? kNotATableCode : code;
  // shapelib trusts the header's lengths and counts; check them first.
  std::vector<std::uint8_t> header(dbf::kFileHeaderSize);
  if (!file.read_at(0, header)) return kNotATableCode;
  shape = dbf::read_shape(header);
  header.resize(static_cast<std::size_t>(std::min<std::uint64_t>(shape.header_length, file.size())));
  if (!file.read_at(0, header) || !dbf::is_whole_table(header, file.size())) return kNotATableCode;

  SAHooks hooks = table_hooks();
  const std::string name = std::string(kHookName) +
                           std::to_string(reinterpret_cast<std::uintptr_t>(&file));
  dbf = DBFOpenLL(name.c_str(), "rb", &hooks);
  if (!dbf) return kNotATableCode;
  const auto letter_place = field_place(dbf, "DRIVE_L", 'C');
  const auto number_place = field_place(dbf, "DRIVE_N", 'N');
  if (!letter_place || !number_place) return kNoDriveFieldsCode;
  letter = *letter_place;
  number = *number_place;
  return 0;
}

DriveTable::DriveTable(Console& console, std::filesystem::path file)
    : console_(console), file_(std::move(file)) {}

DriveTable::~DriveTable() { close(); }

void DriveTable::open(std::string_view proc, int line) {
  close();
  for (;;) {
    impl_ = new Impl;
    const int code = impl_->open(file_);
    if (code == 0) return;
    close();
    const std::string text = "Proc " + std::string(proc) + " line " + std::to_string(line) +
                             ", open error " + file_.string() + " (" + std::to_string(code) + ")";
    console_.SCROLL(0, 0, 0, kScreenCols - 1, 0);
    console_.put_text(0, 0, text);
    console_.put_text(0, kRetryColumn, kRetryText);
    for (;;) {
      const int key = console_.INKEY(0);
      if (key == 'N' || key == 'n') throw EndProgram{};
      if (key == 'Y' || key == 'y') break;
    }
    console_.SCROLL(0, 0, 0, kScreenCols - 1, 0);
  }
}

bool DriveTable::find_row(std::string_view key) {
  if (!impl_) return false;
  impl_->current = -1;
  const int count = DBFGetRecordCount(impl_->dbf);
  for (int index = 0; index < count; ++index) {
    const char* record = impl_->record(index);
    if (!record) return false;
    if (impl_->field(record, impl_->letter).starts_with(key)) {
      impl_->current = index;
      return true;
    }
  }
  return false;
}

DriveRow DriveTable::read_row() const {
  if (!impl_ || impl_->current < 0) return DriveRow{};
  const char* record = impl_->record(impl_->current);
  if (!record) return DriveRow{};
  return DriveRow{std::string(impl_->field(record, impl_->letter)),
                  parse_number(impl_->field(record, impl_->number))};
}

bool DriveTable::set_number(int number) {
  if (!impl_ || impl_->current < 0) return false;
  const FieldPlace place = impl_->number;
  const std::string digits = std::to_string(number);
  if (digits.size() > static_cast<std::size_t>(place.width)) return false;

  // The span from the header's date to the end of the edited field, written
  // in one piece: the bytes between are put back exactly as they are.
  const std::uint64_t field_start = std::uint64_t{impl_->shape.header_length} +
                                    std::uint64_t{impl_->shape.record_length} *
                                        static_cast<std::uint64_t>(impl_->current) +
                                    static_cast<std::uint64_t>(place.offset);
  const std::uint64_t span_end = field_start + static_cast<std::uint64_t>(place.width);
  std::vector<std::uint8_t> old(span_end - dbf::kDateOffset);
  if (!impl_->file.read_at(dbf::kDateOffset, old)) return false;
  std::vector<std::uint8_t> fresh = old;
  const TableDate date = today();
  fresh[0] = date.years_since_1900;
  fresh[1] = date.month;
  fresh[2] = date.day;
  const std::size_t field_at = field_start - dbf::kDateOffset;
  std::fill_n(fresh.begin() + field_at, place.width, ' ');
  std::copy(digits.begin(), digits.end(), fresh.begin() + field_at + place.width - digits.size());
  const bool written = impl_->file.replace(dbf::kDateOffset, old, fresh);
  // shapelib keeps the last record it read; make it read the file again.
  impl_->dbf->nCurrentRecord = -1;
  return written;
}

void DriveTable::close() {
  // set_number has put every change on the disk already; closing releases
  // the lock.
  delete impl_;
  impl_ = nullptr;
}

}  // namespace qox
