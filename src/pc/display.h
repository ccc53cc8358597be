#pragma once
// Something that shows the video memory to a person. The stand-in PC asks it
// to bring the picture up to date before every pause and while a long disk
// operation runs, so that progress can be watched.

namespace qox {

class Display {
 public:
  virtual ~Display() = default;
  virtual void present() = 0;
};

}  // namespace qox
