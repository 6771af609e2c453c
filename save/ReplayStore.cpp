/*
 * Numbers replays and puts them on disk so that a crash midway leaves no half-written file under a
 * replay's name. Write reads the folder for the highest number, adds one and hands the encoded
 * bytes to WriteWhole, which fills a temporary file, syncs it and renames it over the target.
 * IsReplayName is the gate for both numbering and removal. No state is kept between calls, so the
 * highest number becomes free again once its file is removed.
 */
#include "save/ReplayStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace wf {

namespace {

constexpr std::size_t kDigits = 8;

// The number of a replay's name, none for any other name.
std::optional<std::uint32_t> NumberOf(const std::string& i_name) {
  if (!ReplayStore::IsReplayName(i_name)) return std::nullopt;
  // Eight checked digits always parse and fit 32 bits: "00000042.wfr" gives 42.
  return static_cast<std::uint32_t>(std::stoul(i_name.substr(0, kDigits)));
}

// One write may take only part of the bytes: with 10 to write and 4 taken, the next call starts at
// byte 4 with 6 left.
bool WriteAll(int i_fd, const std::string& i_bytes) {
  std::size_t done = 0;
  while (done < i_bytes.size()) {
    const ssize_t n = ::write(i_fd, i_bytes.data() + done, i_bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path ReplayStore::Folder() { return SaveStore::Folder() / kFolder; }

bool ReplayStore::IsReplayName(const std::string& i_name) {
  // The size test comes first, so the suffix compare and the digit loop stay inside the name.
  if (i_name.size() != kDigits + 4 || i_name.compare(kDigits, 4, ".wfr") != 0) return false;
  for (std::size_t i = 0; i < kDigits; ++i)
    if (i_name[i] < '0' || i_name[i] > '9') return false;
  return true;
}

std::string ReplayStore::Write(const Replay& i_replay) {
  const std::filesystem::path folder = Folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Debug::Log("Replay : no replays folder " + folder.string() + ": " + ec.message());
    return {};
  }
  // The next number after the highest in the folder: the names sort in the order played.
  std::uint32_t last = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (auto n = NumberOf(it->path().filename().string()); n && *n > last) last = *n;
  // A folder read only in part could hide the highest number, and the new replay would then
  // replace an older one. Past 99999999 the name would need nine digits and the padding count
  // below would wrap.
  if (ec || last >= 99999999u) {
    Debug::Log("Replay : the replays folder cannot be read or is full");
    return {};
  }
  std::string name = std::to_string(last + 1);
  // Number 42 gets six zeros in front.
  name = std::string(kDigits - name.size(), '0') + name + ".wfr";
  if (!WriteWhole(folder / name, i_replay.Encode())) return {};
  return name;
}

bool ReplayStore::WriteWhole(const std::filesystem::path& i_file, const std::string& i_bytes) {
  // Being in the same folder lets the rename replace the target in one step, and the added ending
  // keeps a leftover from counting as a replay.
  const std::filesystem::path temp = i_file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    Debug::Log("Replay : cannot create " + temp.string());
    return false;
  }
  // Synced before the rename, so the final name never points at bytes the disk may not hold yet.
  const bool ok = WriteAll(fd, i_bytes) && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code ec;
  if (!ok || std::rename(temp.c_str(), i_file.c_str()) != 0) {
    Debug::Log("Replay : cannot write " + i_file.string());
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself lasts once the folder is synced.
  if (const int dir = ::open(i_file.parent_path().c_str(), O_RDONLY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void ReplayStore::Remove(const std::string& i_name) {
  if (!IsReplayName(i_name)) return;
  std::error_code ec;
  std::filesystem::remove(Folder() / i_name, ec);
  // A file already gone is no error and logs nothing.
  if (ec) Debug::Log("Replay : cannot remove " + i_name + ": " + ec.message());
}

std::optional<std::string> ReplayStore::ReadFile(const std::filesystem::path& i_path, std::size_t i_limit) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(i_path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(i_path, ec);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size > i_limit) return std::nullopt;
  std::ifstream in(i_path, std::ios::binary);
  if (!in) return std::nullopt;
  // Never more than the size read first: a file that grows meanwhile is read no further.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was read yields just the bytes that came.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace wf
