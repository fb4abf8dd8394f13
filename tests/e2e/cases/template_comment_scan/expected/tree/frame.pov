/* Notes on this frame
   #include swatcher is replaced below
*/ #declare A = 1; /*/
#declare B = 2; // #include swatcher
/* open // the close */ is not seen
#include swatcher
still a comment */*
#INCLUDE SWATCHER
*// x /*
#include swatcher
#declare Never = 1;
