#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "render/ImageFiles.h"

// Decodes picture files on a worker thread of its own, one at a time in the order they are
// asked for, so that the thread that draws only uploads them. The worker runs ahead of what
// is taken by at most aheadBytes of decoded pixels (one picture at least), so that pictures
// asked for long before they are needed do not all sit in memory at once. Nothing is
// reported from the worker: a picture that cannot be read comes back empty, and the usual
// load, which reports it, reads it again.
class PictureDecoder {
 public:
  using Ticket = uint64_t;

  explicit PictureDecoder(size_t aheadBytes);
  // Waits for the picture being decoded, drops the rest.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues the file (padded as a 2D texture pads it, when asked); the ticket names its
  // picture.
  Ticket Request(const std::string& fileName, bool padToPowerOfTwo);
  // Whether the picture is decoded (or could not be): Take answers at once.
  bool IsDone(Ticket ticket) const;
  // The decoded picture, waited for when the worker is at it. Empty when it could not be
  // read, was cancelled, or had not been started: it is then off the queue and the caller
  // reads it itself, sooner than the worker would.
  std::optional<DecodedPicture> Take(Ticket ticket);
  // The picture is no longer wanted: off the queue, or dropped once decoded.
  void Cancel(Ticket ticket);

  // Bytes of decoded pixels waiting to be taken.
  size_t HeldBytes() const;
  // Waits until the worker has nothing it may decode now: its queue is empty and no picture
  // is being decoded, or it waits for decoded pictures to be taken. Tests wait by it instead
  // of by the clock.
  void WaitUntilIdle();

 private:
  struct Job {
    Ticket ticket;
    std::string fileName;
    bool pad;
  };

  void Work();
  bool Queued(Ticket ticket) const;
  // Whether the worker may take the next job now (the lock held).
  bool MayDecode() const;

  const size_t aheadBytes_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::map<Ticket, std::optional<DecodedPicture>> done_;
  size_t heldBytes_ = 0;
  Ticket decoding_ = 0;  // the picture the worker is at, 0 for none
  bool decodingCancelled_ = false;
  bool stopping_ = false;
  Ticket next_ = 1;
  std::thread worker_;  // started by the first request
};
