#ifndef QUIBMAKE_TESTS_SUPPORT_MOUNTED_IMAGE_H
#define QUIBMAKE_TESTS_SUPPORT_MOUNTED_IMAGE_H

#include <string>

// A small file system image made in a test's folder and mounted there
// through FUSE, as USB sticks are: exFAT through exfat-fuse, which gives
// each spelling of a name its own inode number, or FAT through fusefat,
// which cannot store permission bits. It is unmounted, and its loop device
// freed, when its owner goes.
class MountedImage {
 public:
  enum class Kind { exfat, fat };

  MountedImage() = default;
  MountedImage(const MountedImage&) = delete;
  MountedImage& operator=(const MountedImage&) = delete;
  ~MountedImage() { unmount(); }

  // Makes the image `folder`/image and mounts it at `folder`/`mount_point`,
  // for the test that runs: true when mounted. Else the test is skipped
  // where this machine cannot mount one at all (not root, no FUSE in this
  // kernel, a tool missing), and fails where it could and the mount
  // failed, so that the tests on the image never turn into silent skips.
  bool mount(Kind kind, const std::string& folder, const std::string& mount_point);
  void unmount();

 private:
  // Why the image could not be mounted, empty when it was; `available`
  // false where this machine offers no way to mount one.
  std::string try_mount(Kind kind, const std::string& folder, const std::string& mount_point,
                        bool& available);

  std::string mounted_at_;
  std::string loop_device_;
};

#endif
