#include <field/GameField.h>
