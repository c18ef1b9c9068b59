// The rifles of the catalogue as the generator builds them: one description each, and the builder that turns a
// description into the six upgrade parts (Muzzle, Ammo, Body, Grip, Scope, Clip) of a low-poly model.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Geometry.h"

namespace riflegen {

enum class MuzzleKind { Crown, SlotHider, Brake, BigBrake, ArrowBrake, Suppressor };
enum class StockKind { Thumbhole, Sporter, Folding, Skeleton, Barrett, Tubes };
enum class ForeKind { Wood, Sporter, Rail, Tube, Barrett };
enum class MagKind { Curved, Box, Floor, Big };

/// One rifle, in metres, engine space: bore along +Z at y = 0, the trigger near z = 0, the right side at +X.
struct RifleDesign {
    std::string name;  ///< The catalogue's Name.
    std::string slug;  ///< File name part: Models/rifle-SLUG.glb.
    MuzzleKind muzzle;
    StockKind stock;
    ForeKind fore;
    MagKind mag;
    float receiverBack, receiverFront;  ///< z range of the receiver.
    float receiverTop, receiverBottom;  ///< y above and below the bore (bottom negative).
    float receiverHalf;                 ///< Half width.
    float barrelLength, barrelRadius, muzzleRadius;
    float foreLength;  ///< Handguard or fore-end from the receiver's front.
    float stockLength;  ///< From the receiver's back to the butt plate.
    float stockDrop;    ///< How far the butt's centre sits below the bore.
    float scopeLength, scopeRadius, objectiveRadius, scopeHeight, scopeZ;  ///< scopeZ: the scope's centre.
    float magZ, magLength, magDepth;
    bool bipod;
    float bipodZ;
    bool pistolGrip;
    bool boltHandle;  ///< Bolt action (a handle with a knob on the right) or a semi-automatic's charging handle.
    Paint metal, stockPaint, furniture;
};

/// The part names, in the order of the game's upgrade enumeration.
inline const std::array<const char*, 6> kPartNames = {"Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip"};

struct BuiltPart {
    Geometry geometry;
    glm::vec3 focus{0.0f};  ///< The point the part's node sits at: the camera looks here when the part is picked.
};

/// The six parts, indexed as kPartNames.
std::array<BuiltPart, 6> BuildRifle(const RifleDesign& design);

/// The catalogue's seven rifles.
std::vector<RifleDesign> Catalogue();

}  // namespace riflegen
