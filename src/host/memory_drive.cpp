// The drive in memory: files by host name, each a node that open handles share.
#include "host/memory_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

// The largest file a DOS position reaches; a write is cut off there.
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFu;

// Shares ownership of the node, so the bytes outlive the drive's entry when the name is removed or
// replaced. Handles on one node see each other's writes at once, while each keeps its own
// position.
class MemoryFile : public DriveFile {
 public:
  MemoryFile(std::shared_ptr<MemoryDrive::Node> node, Access access)
      : node_(std::move(node)), access_(access) {}

  long read(void* buffer, std::size_t count) override {
    if (access_ == Access::Write) return refuse(EBADF);
    const std::vector<std::uint8_t>& bytes = node_->bytes;
    const std::uint64_t size = bytes.size();
    // The position may lie past the end after a seek or a truncation through another handle;
    // testing that first keeps the unsigned subtraction from wrapping.
    const std::uint64_t got =
        position_ >= size ? 0 : std::min<std::uint64_t>(count, size - position_);
    if (got > 0) std::memcpy(buffer, bytes.data() + position_, got);
    position_ += got;
    return static_cast<long>(got);
  }

  long write(const void* buffer, std::size_t count) override {
    if (access_ == Access::Read) return refuse(EBADF);
    std::vector<std::uint8_t>& bytes = node_->bytes;
    // At position 0xFFFFFFFE a write of 5 bytes ends at 0xFFFFFFFF, so `put` is 1 and the caller
    // sees a short write, as on a full disk.
    const std::uint64_t end = std::min<std::uint64_t>(position_ + count, kLargestFile);
    const std::uint64_t put = end - std::min(position_, end);
    if (bytes.size() < end) bytes.resize(end);  // a gap behind the end fills with zeros
    if (put > 0) std::memcpy(bytes.data() + position_, buffer, put);
    position_ += put;
    return static_cast<long>(put);
  }

  std::int64_t position() override { return static_cast<std::int64_t>(position_); }
  // Moving past the end leaves the size alone; only a later write grows the file.
  std::int64_t seek(std::int64_t position) override {
    if (position < 0) return refuse(EINVAL);
    position_ = static_cast<std::uint64_t>(position);
    return position;
  }
  std::int64_t size() override { return static_cast<std::int64_t>(node_->bytes.size()); }
  bool sync() override { return true; }
  // The node is let go when the handle is destroyed, not here.
  bool close() override { return true; }

 private:
  static int refuse(int error) {
    errno = error;
    return -1;
  }

  std::shared_ptr<MemoryDrive::Node> node_;
  Access access_;
  std::uint64_t position_ = 0;
};

}  // namespace

// A fresh node, rather than new bytes in the old one, leaves handles open on the replaced file
// with its former contents. The permissions start again at the default.
void MemoryDrive::put(const std::string& name, std::vector<std::uint8_t> bytes) {
  auto node = std::make_shared<Node>();
  node->bytes = std::move(bytes);
  files_[name] = std::move(node);
}

std::optional<std::vector<std::uint8_t>> MemoryDrive::bytes(const std::string& name) const {
  const auto found = files_.find(name);
  if (found == files_.end()) return std::nullopt;
  return found->second->bytes;
}

std::vector<std::string> MemoryDrive::names() const {
  std::vector<std::string> all;
  for (const auto& [name, node] : files_) all.push_back(name);
  return all;
}

std::vector<DriveEntry> MemoryDrive::list() {
  std::vector<DriveEntry> entries;
  for (const auto& [name, node] : files_) entries.push_back({name, false});
  return entries;
}

std::optional<EntryStatus> MemoryDrive::status(const std::string& name) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    errno = ENOENT;
    return std::nullopt;
  }
  EntryStatus status;
  status.file = true;
  status.writable = true;
  status.permissions = found->second->permissions;
  return status;
}

std::unique_ptr<DriveFile> MemoryDrive::open(const std::string& name, Access access,
                                             Creation creation) {
  auto found = files_.find(name);
  if (creation == Creation::New) {
    if (found != files_.end()) {
      errno = EEXIST;
      return nullptr;
    }
    // Points `found` at the new entry, so that the code below serves created and existing files
    // alike.
    found = files_.emplace(name, std::make_shared<Node>()).first;
  }
  if (found == files_.end()) {
    errno = ENOENT;
    return nullptr;
  }
  // Empties the shared node itself, so other handles on the file see it empty too, with their
  // positions unchanged.
  if (creation == Creation::Truncate) found->second->bytes.clear();
  return std::make_unique<MemoryFile>(found->second, access);
}

bool MemoryDrive::remove(const std::string& name) {
  if (files_.erase(name) > 0) return true;
  errno = ENOENT;
  return false;
}

// Moves the node and copies no bytes: handles open on `from` stay with the file under its new
// name, and those open on a replaced `to` keep the old node.
bool MemoryDrive::rename(const std::string& from, const std::string& to) {
  const auto found = files_.find(from);
  if (found == files_.end()) {
    errno = ENOENT;
    return false;
  }
  if (from == to) return true;
  // Taken out before the erase, which destroys the entry and invalidates `found`.
  std::shared_ptr<Node> node = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(node);
  return true;
}

// The value is only stored for status to report; open does not consult it, and status calls the
// file writable whatever it is.
bool MemoryDrive::setPermissions(const std::string& name, unsigned permissions) {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    errno = ENOENT;
    return false;
  }
  found->second->permissions = permissions;
  return true;
}

}  // namespace host
