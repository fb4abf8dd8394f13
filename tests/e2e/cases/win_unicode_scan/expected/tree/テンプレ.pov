// テンプレート
#version 3.7;
#include swatcher
camera { location <0, 0, -4> look_at 0 }
sphere { 0, 1 texture { Texture } }
