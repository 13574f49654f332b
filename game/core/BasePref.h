#pragma once
// Encrypted preference records: a record type T names its storage with
//   static constexpr const char* PrefName = "remote_pref";   (the Pref marker)
// and converts itself with  engine::Json ToJson() const  and  void FromJson(const engine::Json&)
// (members missing from the JSON keep their defaults). BasePref<T>::Instance() loads it on
// first use; Save() stores it encrypted, without flushing the store.
#include <memory>
#include <string>

#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"
#include "game/core/EncryptUtils.h"

namespace Vantor::Core::Pref {

// The storage-name marker of a record class.
struct Pref {
  std::string Name;
};

template <class T>
class BasePref {
 public:
  virtual ~BasePref() = default;

  static T& Instance() {
    if (!mInstance) Load();
    return *mInstance;
  }
  // Encrypted settings key of T, computed once.
  static const std::string& prefName() {
    static const std::string name = EncryptUtils::Encrypt(T::PrefName);
    return name;
  }
  void Save() const {
    engine::SettingsStore::Main().SetString(prefName(), EncryptUtils::Encrypt(static_cast<const T*>(this)->ToJson().dump()));
  }
  // Runs once on a freshly created record (nothing stored yet).
  virtual void Init() {}

  // Drops the loaded record so the next Instance() reads the store again (tests, new process).
  static void Forget() { mInstance.reset(); }

 private:
  static void Load() {
    std::string stored = engine::SettingsStore::Main().GetString(prefName(), "");
    bool isNew = stored.empty();
    std::string text = isNew ? "{}" : EncryptUtils::Decrypt(stored);
    auto record = std::make_unique<T>();
    record->FromJson(engine::Json::parse(text));
    mInstance = std::move(record);
    if (isNew) mInstance->Init();
  }
  static inline std::unique_ptr<T> mInstance;
};

}  // namespace Vantor::Core::Pref
