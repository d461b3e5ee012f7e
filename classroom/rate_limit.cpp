/*
 * No timer refills the buckets: Allow credits the tokens earned since the address's last call,
 * caps them at the burst and takes one.
 */
#include "classroom/rate_limit.h"

#include <algorithm>
#include <iterator>

namespace classroom {
namespace {

// Beyond this many addresses, the full buckets are forgotten: they hold no debt.
constexpr std::size_t kKeptAddresses = 4096;

}  // namespace

bool RateLimit::Allow(const std::string& address, std::int64_t nowMs) {
  if (buckets_.size() > kKeptAddresses) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double tokens =
          it->second.tokens + static_cast<double>(nowMs - it->second.lastMs) * perMs_;
      // A full bucket equals the one try_emplace would create anew, so forgetting it changes no
      // answer.
      it = tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [found, added] = buckets_.try_emplace(address, Bucket{burst_, nowMs});
  Bucket& bucket = found->second;
  bucket.tokens =
      std::min(burst_, bucket.tokens + static_cast<double>(nowMs - bucket.lastMs) * perMs_);
  bucket.lastMs = nowMs;
  // A refusal takes no token.
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace classroom
