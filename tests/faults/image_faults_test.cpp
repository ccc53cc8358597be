// Every write and sync call a full or a quick format makes through the image
// drives, made to fail in turn: the engine must report a failure, never
// success.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "disk/disk_engine.h"
#include "pc/stand_in_pc.h"
#include "support/fake_clock.h"
#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::InjectedFault;
using test::FileCall;

struct Scenario {
  const char* name;
  DriveKind kind;
  int size_type;
  bool quick;
  // The size type of a full format the image holds before; none for a
  // blank diskette.
  std::optional<int> formatted_before;
};

const Scenario kScenarios[] = {
    {"FullFormatOfABlankDiskette", DriveKind::k1_44M, 4, false, std::nullopt},
    // A geometry other than the image's cuts the image first (ftruncate).
    {"FullFormatTo720KOverA1_44MImage", DriveKind::k1_44M, 2, false, 4},
    {"FullFormatOf360KInA1_2MDrive", DriveKind::k1_2M, 1, false, std::nullopt},
    {"QuickFormatOfAFormattedDiskette", DriveKind::k1_44M, 4, true, 4},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class ImageWriteFaults : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    clock_.set_ticks_per_read(1);  // the quick format's pause ends at once
    const Scenario& s = GetParam();
    if (s.formatted_before) {
      FileOps os;
      ASSERT_EQ(run(os, *s.formatted_before, false), 0);
      before_ = test::read_file(image_);
    }
  }

  // One format through ops, on the image as it was before; its result.
  std::int16_t run(FileOps& ops, int size_type, bool quick) {
    std::filesystem::remove(image_);
    if (!before_.empty()) test::write_file(image_, before_);
    MachineConfig config;
    config.drives = {{0, image_, GetParam().kind}};
    StandInPc pc(config, video_, clock_, nullptr, ops);
    DiskEngine engine(pc);
    const std::array<Value, 2> args{0.0, static_cast<double>(size_type)};
    return quick ? engine.QUICKFMT(Values(args)) : engine.DBFORMAT(Values(args));
  }
  // The scenario's format through ops, with the fault injected.
  std::int16_t run(const std::optional<InjectedFault>& fault, test::FaultyFileOps& ops) {
    if (fault) ops.inject(*fault);
    return run(ops, GetParam().size_type, GetParam().quick);
  }

  test::TempDir dir_;
  std::filesystem::path image_ = dir_ / "a.img";
  Bytes before_;
  VideoMemory video_;
  test::FakeClock clock_;
};

TEST_P(ImageWriteFaults, EveryFailedWriteOrSyncGivesAFailureCode) {
  test::FaultyFileOps clean_ops;
  ASSERT_EQ(run(std::nullopt, clean_ops), 0);
  const Bytes clean_image = test::read_file(image_);
  // A format that wrote nothing or never synced would make this test vacuous.
  ASSERT_GT(clean_ops.calls(FileCall::kPwrite), 0);
  ASSERT_EQ(clean_ops.calls(FileCall::kFdatasync), 1);

  struct Kind {
    FileCall call;
    std::vector<int> errors;
  };
  const Kind kinds[] = {{FileCall::kPwrite, {ENOSPC, EIO, EFBIG, 0}},
                        {FileCall::kFtruncate, {ENOSPC, EIO, EFBIG}},
                        {FileCall::kFdatasync, {ENOSPC, EIO, EFBIG}}};
  for (const Kind& kind : kinds) {
    for (int nth = 1; nth <= clean_ops.calls(kind.call); ++nth) {
      for (const int error : kind.errors) {
        for (const bool lasting : {true, false}) {
          const InjectedFault fault{kind.call, nth, error, lasting};
          SCOPED_TRACE(test::describe(fault));
          test::FaultyFileOps ops;
          const std::int16_t result = run(fault, ops);
          if (!lasting && result == 0) {
            // A retry may get past a fault that strikes once, but only with
            // the image a clean run leaves.
            EXPECT_TRUE(test::read_file(image_) == clean_image);
          } else {
            EXPECT_LT(result, 0);
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageWriteFaults, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qox
