// Writes the drive table delivered with the system (data/DRIVES.DBF):
//   make_drives_dbf PATH
#include <cstdio>
#include <exception>

#include "config/dbf_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  try {
    qox::test::write_file(argv[1], qox::test::build_table(qox::test::delivered_drives_table()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
