// **********************************************************************
// This file was created on MM/DD/YYYY by SWATCHER for rendering
// 1 texture samples on 1 image with 4x3 samples per image.
//
// Note: For rendering all the images please use the file "out.ini".
// **********************************************************************

// Perhaps you have to delete one or more of
// the following include lines if they conflict
// with the read texture includes.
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

#ifndef (TexturesCount)
  #declare TexturesCount = 1
#end
#ifndef (TextureNr)
  #declare TextureNr = int(clock*1*12+1.5)
#end


// The following includes would be needed to render the scene.
#include "$RUN/a.inc"

#declare XCount = 4
#declare dX = 0.75

#declare YCount = 3
#declare dY = 0.75

#declare FirstX =  -(XCount*Width + (XCount-1)*dX)/2 + Width/2
#declare FirstY =  (YCount*Width + (YCount-1)*dY)/2 - Width/2

#declare j = 0
#while ( j < YCount & TextureNr <= TexturesCount)
  #declare i = 0
  #while ( i < XCount & TextureNr <= TexturesCount)

    #switch (TextureNr)
      #case (1)
        #declare TextureFile = "a.inc"
        #declare Texture = texture { T_Yes }
        #declare TextureName = "T_Yes"
        #break
    #end
    #ifdef (TextureNr)
      #debug concat(">>>>>>>> Texture nr. ", str(TextureNr, 0, 0), ": ")
    #end
    #ifdef (TextureName)
      #debug concat("\"", TextureName, "\" from file \"", TextureFile, "\"\n")
    #end
    union {
      merge {
        box     { <-Width/2, -Width/2, 0>, <Width/2, Width/2, 0.2> }
        sphere  { <0, 0.75, 0>, SphereRadius }
        texture {
          Texture scale 2
          translate 0.75*y
        }
        hollow
      }

      #declare FontScale = 0.7
      #declare TextBoxWidth = max(strlen(TextureFile)*0.6*FontScale+0.2, strlen(TextureName)*0.6*FontScale+0.2)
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
          TextureFile,
          0.1, 0
          translate <-strlen(TextureFile)*0.3, -0.6/2, -0.1>
          scale FontScale
          translate TextBoxHeight/4*y
          pigment { color rgb <1, 1, 1> }
          finish { ambient 1 diffuse 0 }
        }
        text {
          ttf "COURBD.TTF",
          TextureName,
          0.1, 0
          translate <-strlen(TextureName)*0.3, -0.6/2, -0.1>
          scale FontScale
          translate -TextBoxHeight/4*y
          pigment { color rgb <0, 0, 0 > }
          finish { ambient 1 diffuse 0 }
        }
        translate <0, -(Width-TextBoxHeight)/2+0.2, -0.1>
      }
      translate <FirstX+i*(Width+dX), FirstY-j*(Width+dY), 0>+ScenePos
    }
    #declare TextureNr = TextureNr + 1
    #declare i = i + 1
  #end
  #declare j = j + 1
#end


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
     translate rand(seed(TextureNr))*100
  }
  rotate <15, 10, 0>
  translate ScenePos
  hollow
}

camera {
  location  <0, 0, -29>
  direction <0, 0,  1.35>
  right     4/3*x
  look_at   0
  translate ScenePos
}

plane { z, -100 pigment { rgb 0.5 } translate ScenePos hollow }
