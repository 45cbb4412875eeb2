// A window's control found by its object name, as tests press, read and set controls the
// window keeps to itself. A name that matches nothing, or more than one control of that
// class, fails the test there and then rather than letting it run on a wrong control.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace zant::test {

template <class T>
T* Named(const QObject* owner, const QString& name) {
  if (!owner) {
    ADD_FAILURE() << "no window to look for " << name.toStdString() << " in";
    throw std::runtime_error("no window for " + name.toStdString());
  }
  const QList<T*> found = owner->findChildren<T*>(name);
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " controls named " << name.toStdString() << " in "
                  << owner->objectName().toStdString();
    throw std::runtime_error("no single control named " + name.toStdString());
  }
  return found.first();
}

}  // namespace zant::test
