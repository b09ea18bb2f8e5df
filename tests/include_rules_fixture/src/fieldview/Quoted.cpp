#include "field/GameField.h"
