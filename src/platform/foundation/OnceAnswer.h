#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace platform {

// An answer that is given exactly once, as WebKit asks of its decision and completion
// handlers: the first call answers and later calls are dropped, and when the last copy goes
// without an answer, the fallback is given (a navigation nobody decided is cancelled, a panel
// nobody answered is dismissed). Copies share the one answer.
template <typename... Args>
class OnceAnswer {
 public:
  OnceAnswer(std::function<void(Args...)> answer, Args... fallback)
      : state_(std::make_shared<State>(std::move(answer), std::make_tuple(fallback...))) {}

  void operator()(Args... args) const { state_->give(args...); }
  bool answered() const { return !state_->answer; }

 private:
  struct State {
    State(std::function<void(Args...)> give, std::tuple<Args...> fallback)
        : answer(std::move(give)), fallback(std::move(fallback)) {}
    ~State() {
      if (answer)
        std::apply([this](auto... values) { give(values...); }, fallback);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void give(Args... args) {
      if (auto once = std::exchange(answer, nullptr))
        once(args...);
    }

    std::function<void(Args...)> answer;
    std::tuple<Args...> fallback;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform
