// The Firebase project registration the application uses: the web registration of the
// project, the same record on every platform. Its values are fixed when the application is built.
#pragma once

#include <QtCore/QString>

namespace mirlo {

struct FirebaseOptions {
  QString apiKey;
  QString appId;
  QString messagingSenderId;
  QString projectId;
  QString authDomain;
  QString storageBucket;

  bool operator==(const FirebaseOptions&) const = default;
};

class DefaultFirebaseOptions {
public:
  static const FirebaseOptions& currentPlatform();
};

}  // namespace mirlo
