/*
 * Holds the single controller factory as a function-local static, made on first call.
 */
#include "kernel/ControllerFactory.h"

TControllerFactory& GetControllerFactory() {
  static TControllerFactory factory;
  return factory;
}
