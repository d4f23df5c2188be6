#include "mounted_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

bool command_found(const std::string& name) {
  std::string command = "command -v " + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool run(const std::string& command) {
  std::string quiet = command + " >/dev/null 2>&1";
  return std::system(quiet.c_str()) == 0;
}

// The first line that `command` writes.
std::string output_of(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  if (std::fgets(line, sizeof line, pipe) == nullptr) line[0] = '\0';
  pclose(pipe);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void skip(const std::string& why) { GTEST_SKIP() << why; }
void fail(const std::string& why) { GTEST_FAIL() << why; }

}  // namespace

bool MountedImage::mount(Kind kind, const std::string& folder, const std::string& mount_point) {
  bool available = true;
  std::string why = try_mount(kind, folder, mount_point, available);
  if (why.empty()) return true;
  if (available)
    fail("the image could not be mounted: " + why);
  else
    skip(why);
  return false;
}

std::string MountedImage::try_mount(Kind kind, const std::string& folder,
                                    const std::string& mount_point, bool& available) {
  available = false;
  if (geteuid() != 0) return "mounting an image needs root";
  if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse: this kernel offers no FUSE";
  const char* maker = kind == Kind::exfat ? "mkfs.exfat" : "mkfs.vfat";
  const char* mounter = kind == Kind::exfat ? "mount.exfat-fuse" : "fusefat";
  for (const char* tool : {maker, mounter})
    if (!command_found(tool)) return std::string(tool) + " not found";
  if (kind == Kind::exfat && !command_found("losetup")) return "losetup not found";
  if (kind == Kind::exfat && access("/dev/loop-control", R_OK | W_OK) != 0)
    return "no /dev/loop-control: this machine offers no loop devices";
  available = true;

  const std::string image = folder + "/image";
  const std::string at = folder + "/" + mount_point;
  if (mkdir(at.c_str(), 0755) != 0) return "cannot make the mount point";
  if (kind == Kind::exfat) {
    if (!run("truncate -s 16M '" + image + "' && mkfs.exfat '" + image + "'"))
      return "mkfs.exfat failed";
    // exfat-fuse, run as root, mounts block devices only.
    loop_device_ = output_of("losetup -f --show '" + image + "' 2>/dev/null");
    if (loop_device_.empty()) return "no loop device";
    if (!run("mount.exfat-fuse '" + loop_device_ + "' '" + at + "'")) {
      unmount();
      return "mount.exfat-fuse failed";
    }
  } else {
    if (!run("mkfs.vfat -C '" + image + "' 16384")) return "mkfs.vfat failed";
    if (!run("fusefat -o rw+ '" + image + "' '" + at + "'")) return "fusefat failed";
  }
  mounted_at_ = at;
  return {};
}

void MountedImage::unmount() {
  if (!mounted_at_.empty()) {
    // A FUSE daemon may still hold the mount for a moment after the last
    // file on it is closed.
    for (int tries = 0; tries < 50 && !run("umount '" + mounted_at_ + "'"); ++tries)
      usleep(100000);
    mounted_at_.clear();
  }
  if (!loop_device_.empty()) {
    run("losetup -d '" + loop_device_ + "'");
    loop_device_.clear();
  }
}
