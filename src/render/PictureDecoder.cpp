/*
 * Runs picture decoding on a lazily started worker thread, with one mutex guarding the queue, the
 * finished map and the byte count. Request appends a job; Work pops the front job while MayDecode
 * allows it, decodes with the lock released and files the result under its ticket. Take and Cancel
 * remove jobs or results, and every change is signalled on one condition variable that all waiters
 * recheck. Tickets start at 1, so decoding_ 0 means the worker is idle.
 */
#include "render/PictureDecoder.h"

#include <algorithm>
#include <utility>

PictureDecoder::PictureDecoder(size_t aheadBytes) : aheadBytes_(aheadBytes) {}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker checks stopping_ only between jobs, so a decode in progress finishes before the
    // join returns.
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

PictureDecoder::Ticket PictureDecoder::Request(const std::string& fileName,
                                               bool padToPowerOfTwo) {
  Ticket ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = next_++;
    queue_.push_back({ticket, fileName, padToPowerOfTwo});
    // Started inside the lock, so two first requests cannot both start a thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  changed_.notify_all();
  return ticket;
}

bool PictureDecoder::Queued(Ticket ticket) const {
  // Callers must hold mutex_.
  return std::any_of(queue_.begin(), queue_.end(),
                     [ticket](const Job& job) { return job.ticket == ticket; });
}

bool PictureDecoder::IsDone(Ticket ticket) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unknown, cancelled or already taken tickets count as done too.
  return decoding_ != ticket && !Queued(ticket);
}

std::optional<DecodedPicture> PictureDecoder::Take(Ticket ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto queued = std::find_if(queue_.begin(), queue_.end(),
                             [ticket](const Job& job) { return job.ticket == ticket; });
  if (queued != queue_.end()) {
    queue_.erase(queued);
    // A job the worker has not started is handed back empty for the caller to decode.
    return std::nullopt;
  }
  // The worker sets decoding_ to 0 and notifies after filing the result, so it is in done_ once
  // this wakes.
  changed_.wait(lock, [&] { return decoding_ != ticket; });
  auto found = done_.find(ticket);
  if (found == done_.end()) return std::nullopt;
  std::optional<DecodedPicture> picture = std::move(found->second);
  done_.erase(found);
  // Failed decodes are stored as empty and never counted in heldBytes_.
  if (picture) heldBytes_ -= picture->pixels.size();
  lock.unlock();
  changed_.notify_all();  // room for the worker to go on
  return picture;
}

void PictureDecoder::Cancel(Ticket ticket) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [ticket](const Job& job) { return job.ticket == ticket; }),
                 queue_.end());
    // The worker drops the result on finishing instead of filing it.
    if (decoding_ == ticket) decodingCancelled_ = true;
    auto found = done_.find(ticket);
    if (found != done_.end()) {
      if (found->second) heldBytes_ -= found->second->pixels.size();
      done_.erase(found);
    }
  }
  changed_.notify_all();
}

size_t PictureDecoder::HeldBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heldBytes_;
}

bool PictureDecoder::MayDecode() const {
  // An empty done_ always allows one picture, whatever its size: with 4 MB allowed and 3 MB held,
  // an 8 MB picture is still decoded, then 11 MB held stops the worker.
  return !queue_.empty() && (done_.empty() || heldBytes_ < aheadBytes_);
}

void PictureDecoder::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return decoding_ == 0 && !MayDecode(); });
}

void PictureDecoder::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || MayDecode(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    decoding_ = job.ticket;
    decodingCancelled_ = false;
    // Unlocked during the decode so requests, takes and cancels are not held up.
    lock.unlock();
    DecodedPicture picture;
    const bool decoded = DecodeImageFile(job.fileName, job.pad, picture);
    lock.lock();
    if (!decodingCancelled_) {
      if (decoded) heldBytes_ += picture.pixels.size();
      done_.emplace(job.ticket, decoded ? std::optional<DecodedPicture>(std::move(picture))
                                        : std::nullopt);
    }
    decoding_ = 0;
    changed_.notify_all();
  }
}
