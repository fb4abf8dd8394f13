#version 3.7;
// this template has no marker
sphere { 0, 1 texture { Texture } }
