// The part every platform's reader shares: the current value and its listeners.
#pragma once

#include <mirlo/plugins/system_colors.h>

#include <map>

namespace mirlo::plugins {

class MIRLO_SYSTEM_COLORS_EXPORT SystemColorsState : public SystemColors {
public:
  bool prefersDark() const override { return prefersDark_; }
  int subscribe(Listener listener) override;
  void unsubscribe(int subscription) override;

protected:
  // Records what the system reported; listeners hear of actual changes only.
  void update(bool prefersDark);

private:
  bool prefersDark_ = false;
  int nextSubscription_ = 1;
  std::map<int, Listener> listeners_;
};

}  // namespace mirlo::plugins
