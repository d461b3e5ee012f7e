// Requests per address: a bucket of tokens for each, refilled at a steady rate.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace classroom {

class RateLimit {
 public:
  // burst requests at once, perMinute on average.
  RateLimit(double burst, double perMinute) : burst_(burst), perMs_(perMinute / 60000.0) {}

  // True when the address may make one more request now.
  bool Allow(const std::string& address, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t lastMs = 0;
  };
  double burst_;
  double perMs_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace classroom
