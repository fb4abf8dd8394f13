// **********************************************************************
// This file was created on MM/DD/YYYY by SWATCHER for rendering
// 2 finish samples on 2 images with 1 sample per image.
//
// Note: For rendering all the images please use the file "fin.ini".
// **********************************************************************

// Perhaps you have to delete one or more of
// the following include lines if they conflict
// with the read finish includes.
#version 3.0
#include "colors.inc"
#include "textures.inc"
#include "metals.inc"
#include "glass.inc"
#include "woods.inc"
#include "stones.inc"
#include "stoneold.inc"

#declare ScenePos = 10000
#declare Width = 6.5
#declare SphereRadius = 2

light_source {<0, 0, -50>+ScenePos color rgb <0.658824, 0.658824, 0.658824> }
light_source {<75, 25, -100>+ScenePos color rgb <1, 1, 1> }

#ifndef (FinishesCount)
  #declare FinishesCount = 2
#end
#ifndef (FinishNr)
  #declare FinishNr = int(clock*2*1+1.5)
#end


// The following includes would be needed to render the scene.
#include "$RUN/lib.inc"

#switch (FinishNr)
  #case (1)
    #declare FinishFile = "lib.inc"
    #declare Finish = finish { F_Soft }
    #declare FinishName = "F_Soft"
    #break
  #case (2)
    #declare FinishFile = "lib.inc"
    #declare Finish = finish { F_Old }
    #declare FinishName = "F_Old"
    #break
#end
#ifdef (FinishNr)
  #debug concat(">>>>>>>> Finish nr. ", str(FinishNr, 0, 0), ": ")
#end
#ifdef (FinishName)
  #debug concat("\"", FinishName, "\" from file \"", FinishFile, "\"\n")
#end
union {
  merge {
    box     { <-Width/2, -Width/2, 0>, <Width/2, Width/2, 0.2> }
    sphere  { <0, 0.75, 0>, SphereRadius }
    texture {
      pigment { color rgb <0.8, 0.8, 0.8> }
      finish { Finish } scale 2
      translate 0.75*y
    }
    hollow
  }

  #declare FontScale = 0.7
  #declare TextBoxWidth = max(strlen(FinishFile)*0.6*FontScale+0.2, strlen(FinishName)*0.6*FontScale+0.2)
  #if (TextBoxWidth > Width-0.4)
    #declare FontScale = (Width-0.4)/(TextBoxWidth)*FontScale
    #declare TextBoxWidth = Width-0.4
  #end
  #declare TextBoxHeight = 2.4*FontScale
  union {
    box {
      <-TextBoxWidth/2, -TextBoxHeight/2, 0>, <TextBoxWidth/2, 0, 0.1>
      pigment { color rgb <1, 1, 1> }
      finish { ambient 1 diffuse 0 }
    }
    box {
      <-TextBoxWidth/2, 0, 0>, <TextBoxWidth/2, TextBoxHeight/2, 0.1>
      pigment { color rgb <0, 0, 0> }
      finish { ambient 1 diffuse 0 }
    }
    text {
      ttf "COURBD.TTF",
      FinishFile,
      0.1, 0
      translate <-strlen(FinishFile)*0.3, -0.6/2, -0.1>
      scale FontScale
      translate TextBoxHeight/4*y
      pigment { color rgb <1, 1, 1> }
      finish { ambient 1 diffuse 0 }
    }
    text {
      ttf "COURBD.TTF",
      FinishName,
      0.1, 0
      translate <-strlen(FinishName)*0.3, -0.6/2, -0.1>
      scale FontScale
      translate -TextBoxHeight/4*y
      pigment { color rgb <0, 0, 0 > }
      finish { ambient 1 diffuse 0 }
    }
    translate <0, -(Width-TextBoxHeight)/2+0.2, -0.1>
  }
  translate ScenePos
}

plane {
  z, 15
  texture {
    pigment {
      crackle
      turbulence 0.2
      colour_map {
        [0.00 color rgb<0.322, 0.235, 0.063>*1.2]
        [0.05 color rgb<0.322, 0.235, 0.063>*1.2]
        [0.08 color rgb<0.824, 0.784, 0.655>*1.25]
        [0.10 color rgb<0.824, 0.784, 0.655>*1.25]
        [1.00 color rgb<0.596, 0.529, 0.357>*1.25]
       }
     }
     scale 2.5
     translate rand(seed(FinishNr))*100
  }
  rotate <15, 10, 0>
  translate ScenePos
  hollow
}

camera {
  location  <0, 0, -8.7>
  direction <0, 0,  1.35>
  right     1*x
  look_at   0
  translate ScenePos
}

plane { z, -100 pigment { rgb 0.5 } translate ScenePos hollow }
