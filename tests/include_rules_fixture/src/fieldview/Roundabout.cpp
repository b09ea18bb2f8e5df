  #  include "./../fieldview/../field/GameField.h"  // spaces, and a way round
