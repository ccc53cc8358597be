/*
 * Plays the disk, video and clock services in memory and records the calls it receives. Scripted
 * rules decide the status of reads, writes, track formats and commits; sectors live in a map that
 * successful writes and formats fill and reads consult. Character and cursor calls also go to the
 * video memory, and can be replayed later from the record. Tests script answers before running the
 * code, then query the calls and sectors.
 */
#include "support/fake_disk.h"

#include <algorithm>
#include <iterator>

namespace qox::test {

namespace {

constexpr std::size_t kFillByte = 8;  // parameter table: format fill byte
// Unchanged tick reads in a row that are put up with before ClockStopped is thrown.
constexpr int kStoppedClockReads = 1'000'000;
constexpr std::uint8_t kAddressMarkNotFound = 0x02;

}  // namespace

// The private clock moves one tick at each read, so a loop waiting for ticks comes to an end with
// no one advancing time.
FakeDisk::FakeDisk() : video_(own_video_), clock_(own_clock_) { own_clock_.set_ticks_per_read(1); }

// Leaves the given clock's stepping alone; a FakeClock stands still between reads unless told
// otherwise.
FakeDisk::FakeDisk(VideoMemory& video, FakeClock& clock) : video_(video), clock_(clock) {}

// first and last are inclusive and count calls of this kind from 1. With a drive given, only calls
// on that drive count.
void FakeDisk::script(DiskCall kind, int first, int last, DiskStatus answer,
                      std::optional<std::uint8_t> drive) {
  rules_.push_back(Rule{kind, first, last, answer, drive});
}

// Both counters move on every query, rule or not, so a rule added late still counts earlier calls.
// For writes to drives 0, 1, 0, a rule for call 2 hits the second write, while the same rule tied
// to drive 0 hits the third.
DiskStatus FakeDisk::answer_for(DiskCall kind, std::uint8_t drive) {
  const int nth = ++calls_per_kind_[kind];
  const int nth_on_drive = ++calls_per_kind_and_drive_[{kind, drive}];
  DiskStatus answer;
  for (const Rule& rule : rules_) {
    if (rule.kind != kind || (rule.drive && *rule.drive != drive)) continue;
    const int n = rule.drive ? nth_on_drive : nth;
    // There is no break, so of several matching rules the one scripted last wins. With no match
    // the default status is returned.
    if (n >= rule.first && n <= rule.last) answer = rule.answer;
  }
  return answer;
}

// The caller completes the returned entry before anything else is recorded.
RecordedCall& FakeDisk::record(DiskCall kind, std::uint8_t drive) {
  calls_.push_back(RecordedCall{});
  calls_.back().kind = kind;
  calls_.back().drive = drive;
  return calls_.back();
}

// Null means that nothing was ever stored at this address, which read_sectors turns into an error.
const Sector* FakeDisk::sector(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                               std::uint8_t sector) const {
  const auto found = sectors_.find({drive, cylinder, head, sector});
  return found == sectors_.end() ? nullptr : &found->second;
}

void FakeDisk::put_sector(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::uint8_t sector, std::span<const std::uint8_t, kSectorSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), sectors_[{drive, cylinder, head, sector}].begin());
}

std::vector<RecordedCall> FakeDisk::calls_of(DiskCall kind) const {
  std::vector<RecordedCall> found;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
               [kind](const RecordedCall& call) { return call.kind == kind; });
  return found;
}

int FakeDisk::count_of(DiskCall kind) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [kind](const RecordedCall& call) { return call.kind == kind; }));
}

// nth counts from 1. After reset, read, read, the second read has index 2. With too few such calls
// the result is the number of calls.
std::size_t FakeDisk::index_of(DiskCall kind, int nth) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].kind == kind && --nth == 0) return i;
  }
  return calls_.size();
}

// Rebuilds the screen from the first count calls, so an index from index_of gives the picture just
// before that call. It starts from a fresh screen and knows only what went through this class.
VideoMemory FakeDisk::replay_video(std::size_t count) const {
  VideoMemory picture;
  for (std::size_t i = 0; i < count && i < calls_.size(); ++i) {
    const RecordedCall& call = calls_[i];
    // Unpacks row and column as set_cursor_position packed them; the two must change together.
    if (call.kind == DiskCall::kSetCursor) picture.set_cursor(call.value >> 8, call.value & 0xFF);
    if (call.kind == DiskCall::kWriteCharAttr) {
      picture.write_char_attr(static_cast<std::uint8_t>(call.value >> 8),
                              static_cast<std::uint8_t>(call.value & 0xFF), call.count);
    }
  }
  return picture;
}

// Only recorded: stored sectors and call counters stay as they are.
void FakeDisk::reset_disk_system(std::uint8_t drive) { record(DiskCall::kReset, drive); }

DiskStatus FakeDisk::read_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                  std::uint8_t sector_number,
                                  std::span<std::uint8_t, kSectorSize> buffer) {
  RecordedCall& call = record(DiskCall::kRead, drive);
  call.cylinder = cylinder;
  call.head = head;
  call.sector = sector_number;
  call.answer = answer_for(DiskCall::kRead, drive);
  // A scripted failure leaves the buffer untouched, and so does a sector that was never stored.
  if (!call.answer.failed) {
    const Sector* stored = sector(drive, cylinder, head, sector_number);
    if (stored == nullptr) {
      call.answer = failure(kAddressMarkNotFound);
    } else {
      std::copy(stored->begin(), stored->end(), buffer.begin());
    }
  }
  return call.answer;
}

DiskStatus FakeDisk::write_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                   std::uint8_t sector_number,
                                   std::span<const std::uint8_t, kSectorSize> buffer) {
  RecordedCall& call = record(DiskCall::kWrite, drive);
  call.cylinder = cylinder;
  call.head = head;
  call.sector = sector_number;
  // The data is kept in the record even if the write is then made to fail; the stored sector
  // changes only on success.
  call.data.assign(buffer.begin(), buffer.end());
  call.answer = answer_for(DiskCall::kWrite, drive);
  if (!call.answer.failed) put_sector(drive, cylinder, head, sector_number, buffer);
  return call.answer;
}

DiskStatus FakeDisk::format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                  std::span<const AddressField> fields) {
  RecordedCall& call = record(DiskCall::kFormatTrack, drive);
  call.cylinder = cylinder;
  call.head = head;
  call.count = static_cast<std::uint16_t>(fields.size());
  for (const AddressField& field : fields) {
    // Four bytes per field, so a track of 9 sectors records 36.
    call.data.insert(call.data.end(), {field.cylinder, field.head, field.sector, field.size_code});
  }
  call.answer = answer_for(DiskCall::kFormatTrack, drive);
  if (!call.answer.failed) {
    Sector filled;
    // Read from the table at each format, so a fill byte changed through diskette_parameter_table
    // takes effect here.
    filled.fill(table_[kFillByte]);
    for (const AddressField& field : fields) {
      // Sectors are stored under the address in each field, not under the call's own cylinder and
      // head.
      put_sector(drive, field.cylinder, field.head, field.sector, filled);
    }
  }
  return call.answer;
}

void FakeDisk::get_drive_parameters(std::uint8_t drive) {
  record(DiskCall::kGetDriveParameters, drive);
}

std::uint8_t FakeDisk::get_disk_type(std::uint8_t drive, std::uint8_t al) {
  record(DiskCall::kGetDiskType, drive).value = al;
  const auto found = disk_types_.find(drive);
  // A drive with no type set answers 1.
  return found == disk_types_.end() ? 1 : found->second;
}

void FakeDisk::set_media_type_for_format(std::uint8_t drive, std::uint16_t media_word) {
  record(DiskCall::kSetMediaType, drive).value = media_word;
}

std::uint16_t FakeDisk::is_drive_removable(std::uint8_t dos_drive) {
  record(DiskCall::kIsDriveRemovable, dos_drive);
  const auto found = removable_answers_.find(dos_drive);
  return found == removable_answers_.end() ? 0 : found->second;
}

std::span<std::uint8_t, kParameterTableSize> FakeDisk::diskette_parameter_table() {
  record(DiskCall::kParameterTable, 0);
  // A writable view of the fake's own table, so changes made through it last.
  return table_;
}

void FakeDisk::write_char_and_attribute(std::uint8_t ch, std::uint8_t attr, std::uint16_t count) {
  RecordedCall& call = record(DiskCall::kWriteCharAttr, 0);
  call.count = count;
  // Character in the high byte, attribute in the low one, as replay_video expects.
  call.value = static_cast<std::uint16_t>(ch << 8 | attr);
  video_.write_char_attr(ch, attr, count);
}

void FakeDisk::set_cursor_position(std::uint8_t row, std::uint8_t col) {
  record(DiskCall::kSetCursor, 0).value = static_cast<std::uint16_t>(row << 8 | col);
  video_.set_cursor(row, col);
}

std::uint16_t FakeDisk::read_clock_tick_count() {
  record(DiskCall::kReadTicks, 0);
  const auto now = static_cast<std::uint16_t>(clock_.tick_count() & 0xFFFF);
  // Counts repeats in a row and falls back to 0 once the tick changes. A wait on a stopped clock
  // thus ends in an exception instead of hanging the test.
  unchanged_tick_reads_ = (last_tick_ == now) ? unchanged_tick_reads_ + 1 : 0;
  last_tick_ = now;
  if (unchanged_tick_reads_ >= kStoppedClockReads) throw ClockStopped{};
  return now;
}

// Takes its answer from the script and changes no sector.
DiskStatus FakeDisk::commit(std::uint8_t drive) {
  RecordedCall& call = record(DiskCall::kCommit, drive);
  call.answer = answer_for(DiskCall::kCommit, drive);
  return call.answer;
}

}  // namespace qox::test
