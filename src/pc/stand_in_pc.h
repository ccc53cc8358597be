#pragma once
// The stand-in PC: BIOS diskette services over image files, a fixed disk,
// DOS's removable answer, the diskette parameter table, the BIOS video
// operations on the video memory and the BIOS tick count.

#include <array>
#include <memory>
#include <vector>

#include "disk/disk_services.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "pc/machine_options.h"
#include "pc/video_memory.h"

namespace qox {

class StandInPc : public DiskServices {
 public:
  // display, when given, is asked to show the picture before every pause and
  // after every format track.
  StandInPc(const MachineConfig& config, VideoMemory& video, Clock& clock,
            Display* display = nullptr);
  ~StandInPc() override;

  // DiskServices: see disk/disk_services.h.
  // (declarations of every override)
};

}  // namespace qox
