// Units on C streams. Input records end at LF (a CR right before it belongs to the line
// end); output records end in CR LF. The output file is cut to what this run writes only
// when the first record reaches it, so a run that stops early leaves an old file intact.
#include "records/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "records/stop.hpp"

namespace io {
namespace {

// No statement takes more than 84 characters of a record; the rest is passed over unstored.
constexpr size_t kKeptPerRecord = 1024;
// The input file is read in blocks; the console one character at a time, so that a read
// never waits for more than the line it needs.
constexpr size_t kFileBlock = 65536;

struct Unit {
  std::FILE* stream = nullptr;
  std::string file;
  bool ownsstream = false;  // opened here from a file name, so also closed here
  bool readonly = false;    // an existing output file that may be read but not written
  bool written = false;     // the first record has reached the output file
  int terminal = -1;        // 1 when the stream is a terminal; found out on first use
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<char> streambuffer{};  // the C stream's buffer, for files opened here
  std::vector<char> block{};  // input read ahead: block[at, filled) is still to come
  size_t at = 0;
  size_t filled = 0;
};

Unit consolein{stdin, "stdin"};
Unit consoleout{stdout, "stdout"};
Unit inputfile;
Unit outputfile;

Unit& unitnumber(int32_t unit) {
  switch (unit) {
    case 5: return consolein;
    case 6: return consoleout;
    case 1: return inputfile;
    case 2: return outputfile;
    default: throw std::logic_error("no unit " + std::to_string(unit));
  }
}

[[noreturn]] void stopwitherrno(const std::source_location& where, int32_t unit) {
  stoprun(where, unit, std::strerror(errno));
}

void closeunit(Unit& unit) {
  if (unit.ownsstream && unit.stream != nullptr) std::fclose(unit.stream);
  unit = Unit{};
}

bool isdirectory(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// The condition words for an output file that can be neither created nor opened.
std::string openfailure(const std::string& name, int error) {
  switch (error) {
    case ENOENT: return "File '" + name + "' does not exist";
    case EACCES:
    case EPERM: return "Permission denied trying to open file '" + name + "'";
    case EISDIR: return "Cannot open directory '" + name + "'";
    default: return "Cannot open file '" + name + "': " + std::strerror(error);
  }
}

void connect(Unit& unit, int fd, const char* mode, const std::string& name) {
  struct stat status {};
  fstat(fd, &status);
  unit.stream = fdopen(fd, mode);
  if (unit.stream == nullptr) {
    close(fd);
    return;
  }
  // Large buffers spare the file system many small transfers; the C library only takes a
  // size along with a buffer of one's own.
  unit.streambuffer.resize(kFileBlock);
  std::setvbuf(unit.stream, unit.streambuffer.data(), _IOFBF, unit.streambuffer.size());
  unit.file = name;
  unit.ownsstream = true;
  unit.device = status.st_dev;
  unit.inode = status.st_ino;
}

bool sameasinputfile(const std::string& name) {
  struct stat status {};
  return inputfile.stream != nullptr && stat(name.c_str(), &status) == 0 &&
         status.st_dev == inputfile.device && status.st_ino == inputfile.inode;
}

// Devices and pipes (/dev/null, a terminal) have no length to cut.
bool isregularfile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

void startoutputfile(Unit& unit, const std::source_location& where) {
  unit.written = true;
  if (!unit.ownsstream || !isregularfile(fileno(unit.stream))) return;
  if (std::fflush(unit.stream) != 0 || ftruncate(fileno(unit.stream), 0) != 0) stopwitherrno(where, 2);
  std::rewind(unit.stream);
}

bool isterminal(Unit& unit) {
  if (unit.terminal < 0) unit.terminal = isatty(fileno(unit.stream)) == 1 ? 1 : 0;
  return unit.terminal == 1;
}

// The next stretch of input, up to and including a line feed; empty at the end of the unit.
std::string_view nextstretch(Unit& source, int32_t unit, const std::source_location& where) {
  if (source.at == source.filled) {
    if (source.block.empty()) source.block.resize(unit == 5 ? 1 : kFileBlock);
    source.filled = std::fread(source.block.data(), 1, source.block.size(), source.stream);
    source.at = 0;
    if (source.filled == 0 && std::ferror(source.stream)) stopwitherrno(where, unit);
  }
  const char* start = source.block.data() + source.at;
  const size_t available = source.filled - source.at;
  const void* linefeed = std::memchr(start, '\n', available);
  const size_t length = linefeed == nullptr ? available : static_cast<const char*>(linefeed) - start + 1;
  source.at += length;
  return {start, length};
}

}  // namespace

const std::string& unitfile(int32_t unit) { return unitnumber(unit).file; }

bool openold(int32_t unit, std::string_view name) {
  const std::string path(name);
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (isdirectory(fd)) {
    close(fd);
    return false;
  }
  Unit& connected = unitnumber(unit);
  connect(connected, fd, "r", path);
  return connected.stream != nullptr;
}

void openunknown(int32_t unit, std::string_view name, const std::source_location& where) {
  Unit& connected = unitnumber(unit);
  const std::string path(name);
  connected.file = path;
  if (path.empty()) stoprun(where, unit, "Cannot open file '': No such file or directory");
  if (path.find('\0') != std::string::npos) stoprun(where, unit, openfailure(path, EINVAL));
  if (sameasinputfile(path)) stoprun(where, unit, "File already opened in another unit");
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  int error = errno;
  if (fd >= 0 && isdirectory(fd)) {
    close(fd);
    fd = -1;
    error = EISDIR;
  }
  if (fd < 0 && (error == EACCES || error == EPERM)) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    connected.readonly = fd >= 0;
  }
  if (fd < 0) stoprun(where, unit, openfailure(path, error));
  connect(connected, fd, connected.readonly ? "r" : "r+", path);
  if (connected.stream == nullptr) stopwitherrno(where, unit);
}

bool nextrecord(int32_t unit, std::string& record, const std::source_location& where) {
  Unit& source = unitnumber(unit);
  if (unit == 5) sendout(6);
  record.clear();
  size_t length = 0;
  bool ended = false;
  while (!ended) {
    std::string_view stretch = nextstretch(source, unit, where);
    if (stretch.empty()) break;
    ended = stretch.back() == '\n';
    if (ended) stretch.remove_suffix(1);
    if (length < kKeptPerRecord) record.append(stretch.substr(0, kKeptPerRecord - length));
    length += stretch.size();
  }
  if (!ended && length == 0) return false;
  if (ended && length <= kKeptPerRecord && !record.empty() && record.back() == '\r') record.pop_back();
  return true;
}

namespace {

// The run has one thread, so the lock the stream would take for every record buys nothing.
size_t writebytes(std::string_view bytes, std::FILE* stream) {
#if defined(__GLIBC__)
  return fwrite_unlocked(bytes.data(), 1, bytes.size(), stream);
#else
  return std::fwrite(bytes.data(), 1, bytes.size(), stream);
#endif
}

}  // namespace

void put(int32_t unit, std::string_view bytes, const std::source_location& where) {
  Unit& sink = unitnumber(unit);
  if (sink.readonly) stoprun(where, unit, "Cannot write to file opened for READ");
  if (unit == 2 && !sink.written) startoutputfile(sink, where);
  if (writebytes(bytes, sink.stream) != bytes.size()) {
    stopwitherrno(where, unit);
  }
}

void putrecord(int32_t unit, std::string& record, const std::source_location& where) {
  record.append("\r\n");
  put(unit, record, where);
  // On a terminal each line shows as it is made; elsewhere output waits for the next prompt.
  if (unit == 6 && isterminal(consoleout)) sendout(6);
}

void sendout(int32_t unit) { std::fflush(unitnumber(unit).stream); }

void closeunits() {
  sendout(6);
  closeunit(inputfile);
  Unit& output = outputfile;
  if (output.ownsstream && output.stream != nullptr) {
    const std::string file = output.file;
    const bool failed = std::fclose(output.stream) != 0;
    const int error = errno;
    output = Unit{};
    if (failed) {
      output.file = file;
      errno = error;
      stopwitherrno(std::source_location::current(), 2);
    }
  }
  closeunit(output);
}

void attachconsole(std::FILE* input, std::FILE* output) {
  consolein = Unit{input, "stdin"};
  consoleout = Unit{output, "stdout"};
}

void attach(int32_t unit, std::FILE* stream, std::string name) {
  Unit& connected = unitnumber(unit);
  closeunit(connected);
  connected.stream = stream;
  connected.file = std::move(name);
}

void detachall() {
  closeunit(inputfile);
  closeunit(outputfile);
  consolein = Unit{stdin, "stdin"};
  consoleout = Unit{stdout, "stdout"};
}

}  // namespace io
