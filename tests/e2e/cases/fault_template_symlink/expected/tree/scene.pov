// my scene
#include swatcher
sphere { 0, 1 texture { Texture } }
