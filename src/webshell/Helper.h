#pragma once

// Network reachability, asked afresh at every call.
class Helper {
 public:
  Helper() = delete;
  // True when the zero IPv4 address is reachable without a connection that must first be
  // established; false also when the flags cannot be read.
  static bool isConnectedToNetwork();
};
