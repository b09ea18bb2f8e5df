#include "../field/GameField.h"
