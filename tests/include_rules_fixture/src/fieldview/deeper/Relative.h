#include "../../field/GameField.h"
