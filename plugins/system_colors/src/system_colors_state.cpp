/*
 * Keeps the last dark preference and tells its subscribers when an update changes it; subscribe
 * returns the number that unsubscribe takes.
 */
#include "system_colors_state.h"

#include <vector>

namespace mirlo::plugins {

int SystemColorsState::subscribe(Listener listener) {
  const int subscription = nextSubscription_++;
  listeners_.emplace(subscription, std::move(listener));
  return subscription;
}

void SystemColorsState::unsubscribe(int subscription) { listeners_.erase(subscription); }

void SystemColorsState::update(bool prefersDark) {
  if (prefersDark == prefersDark_)
    return;
  prefersDark_ = prefersDark;
  // A listener may unsubscribe itself or others while being told.
  std::vector<int> subscriptions;
  for (const auto& entry : listeners_)
    subscriptions.push_back(entry.first);
  for (int subscription : subscriptions) {
    // A number erased earlier in this round is skipped; a listener added during it waits for the
    // next change.
    const auto found = listeners_.find(subscription);
    if (found != listeners_.end())
      found->second(prefersDark);
  }
}

}  // namespace mirlo::plugins
