/* The floor of every program that writes a file safely: the bytes of
 * SOURCE, read whole, go to a new file beside TARGET in one write, which
 * is flushed and renamed over TARGET, and then the folder is flushed. It
 * converts nothing, so a program that takes as long as this spends nothing
 * on its own work.
 *   safe_writer SOURCE TARGET */
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int in = open(argv[1], O_RDONLY);
  struct stat status;
  if (in < 0 || fstat(in, &status) != 0) return 1;
  char* bytes = malloc((size_t)status.st_size + 1);
  ssize_t got = read(in, bytes, (size_t)status.st_size);
  close(in);
  if (got != status.st_size) return 1;

  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.new", argv[2]);
  int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0 || write(out, bytes, (size_t)got) != got || fsync(out) != 0 || close(out) != 0)
    return 1;
  if (rename(temporary, argv[2]) != 0) return 1;
  char folder_name[4096];
  snprintf(folder_name, sizeof folder_name, "%s", argv[2]);
  int folder = open(dirname(folder_name), O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0) return 1;
  close(folder);
  free(bytes);
  return 0;
}
