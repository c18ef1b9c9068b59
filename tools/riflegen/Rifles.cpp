// How a rifle description becomes six parts, and the seven descriptions. Every piece is a convex solid; the
// silhouettes differ by stock, fore-end, barrel length, muzzle device, scope, magazine and bipod.
#include "Rifles.h"

#include <cmath>

namespace riflegen {

namespace {

// Materials are keyed by paint name: ToGltf keeps the first colour it meets for a name, so two
// paints that share a name within one rifle would both be drawn in that first colour.
const Paint kBlack{"Black", {0.09f, 0.09f, 0.10f}};
const Paint kDark{"DarkSteel", {0.16f, 0.17f, 0.19f}};
const Paint kLens{"Lens", {0.10f, 0.22f, 0.34f}};
const Paint kBrass{"Brass", {0.80f, 0.60f, 0.24f}};
const Paint kCopper{"Copper", {0.72f, 0.40f, 0.22f}};
const Paint kRubber{"Rubber", {0.06f, 0.06f, 0.06f}};

// The middle of the bounds of everything added so far, so the moment of the call matters: pieces
// added later do not count. With no geometry the starting bounds cancel out and the result is the
// origin.
glm::vec3 CentreOf(const Geometry& g) { return (g.Min() + g.Max()) * 0.5f; }

/// A box whose front face is shifted by `lean` (y, z) against its back face: raked grips and magazines.
void LeanBox(Geometry& g, glm::vec3 centre, glm::vec3 half, glm::vec2 lean) {
    // Rings at the top and bottom so the lean runs downwards.
    std::vector<glm::vec3> top = {{-half.x, 0, -half.z}, {half.x, 0, -half.z}, {half.x, 0, half.z}, {-half.x, 0, half.z}};
    // The copy has to be made before the top ring is moved, or the bottom ring would carry the
    // top's offset too. Both rings then keep the same corner order, which Loft needs to join
    // matching points.
    std::vector<glm::vec3> bottom = top;
    for (auto& p : top) p += centre + glm::vec3(0, half.y, 0);
    // Only the lower ring leans: lean.x shifts it in y and lean.y in z. The pistol grip passes a z
    // lean of -0.035, so its top spans z -0.072 to -0.028 and its bottom -0.107 to -0.063.
    for (auto& p : bottom) p += centre + glm::vec3(0, -half.y + lean.x, lean.y);
    g.Loft(top, bottom);
}

/// A cartridge standing along `dir` from `base`: a brass case, a shoulder and a copper bullet.
void Cartridge(Geometry& g, glm::vec3 base, glm::vec3 dir, float length, float radius) {
    // `dir` must have length 1, or the cartridge will not be `length` long. For a length of 0.1
    // the case ends at 0.062, the neck at 0.072, the thick part of the bullet at 0.088 and the tip
    // at 0.1.
    glm::vec3 caseEnd = base + dir * (length * 0.62f), neck = base + dir * (length * 0.72f), tip = base + dir * length;
    g.Use(kBrass);
    g.Rod(base, caseEnd, radius, 10);
    g.Rod(caseEnd, neck, radius * 0.62f, 10);
    g.Use(kCopper);
    g.Rod(neck, neck + dir * (length * 0.16f), radius * 0.6f, 10);
    // A Rod has one radius all along, so the point of the bullet is a second, thinner rod instead
    // of a cone.
    g.Rod(neck + dir * (length * 0.16f), tip, radius * 0.25f, 10);
}

// Builds the device on the barrel's end. Pieces that meet the barrel begin 0.01 to 0.02 m behind
// that end and are wider than the barrel there, so they wrap it and leave no gap.
void Muzzle(const RifleDesign& s, BuiltPart& part) {
    Geometry& g = part.geometry;
    // Must agree with the end of the barrel tube in Body, which is computed from the same two
    // fields; with a receiver front of 0.14 and a barrel of 0.56 it is 0.70.
    float z = s.receiverFront + s.barrelLength;  // the barrel's end
    float r = s.muzzleRadius;
    g.Use(s.metal);
    switch (s.muzzle) {
        case MuzzleKind::Crown:
            g.Tube(z - 0.02f, z + 0.015f, r * 1.15f, r * 1.1f, 0, 0, 16);
            g.Use(kBlack);
            g.Tube(z + 0.015f, z + 0.02f, r * 0.9f, r * 0.5f, 0, 0, 16);
            break;
        case MuzzleKind::SlotHider:
            g.Tube(z - 0.01f, z + 0.06f, r * 1.25f, r * 1.3f, 0, 0, 16);
            g.Use(kBlack);
            // Solids can only be added, not cut, so openings are black boxes that stand slightly
            // proud of the metal. Here i - 1 runs over -1, 0 and 1, which puts the slots at -0.8r,
            // 0 and +0.8r, and their half width of 1.35r clears the tube's 1.3r.
            for (int i = 0; i < 3; ++i)  // the long slots of the flash hider
                g.Box({-r * 1.35f, -0.002f + (i - 1) * r * 0.8f, z + 0.015f}, {r * 1.35f, 0.002f + (i - 1) * r * 0.8f, z + 0.055f});
            g.Use(s.metal);
            g.Tube(z + 0.06f, z + 0.075f, r * 1.3f, r * 1.1f, 0, 0, 16);
            break;
        case MuzzleKind::Brake:
            g.Tube(z - 0.01f, z + 0.085f, r * 1.55f, r * 1.55f, 0, 0, 14);
            g.Use(kBlack);
            for (int i = 0; i < 3; ++i) {  // side ports
                // Ports are 0.012 long at a pitch of 0.024, so the metal between them is equally
                // long. The last one ends at z + 0.072, inside the brake's end at z + 0.085.
                float z0 = z + 0.012f + i * 0.024f;
                g.Box({-r * 1.62f, -r * 0.7f, z0}, {r * 1.62f, r * 0.7f, z0 + 0.012f});
            }
            break;
        case MuzzleKind::BigBrake:
            g.Tube(z - 0.015f, z + 0.12f, r * 1.9f, r * 1.9f, 0, 0, 18);
            g.Use(kBlack);
            for (int i = 0; i < 5; ++i) {
                // Slightly larger black rings stand for the grooves. The fifth runs from z + 0.096
                // to z + 0.106 and so stays behind the front face at z + 0.12.
                float z0 = z + 0.008f + i * 0.022f;
                g.Tube(z0, z0 + 0.01f, r * 2.0f, r * 2.0f, 0, 0, 18);
            }
            break;
        case MuzzleKind::ArrowBrake: {
            // The big two-chamber brake with its arrowhead nose, seen from the side as a wide flat block.
            float h = r * 1.9f;
            // The height follows the muzzle radius, but the half widths are fixed: 0.04 at the
            // rear, 0.028 at the nose. The chamber boxes below rely on them, at 0.043 and then
            // 0.04, to stick out of the narrowing sides.
            g.SideTapered({{z - 0.02f, -h}, {z + 0.14f, -h}, {z + 0.2f, -h * 0.35f}, {z + 0.2f, h * 0.35f}, {z + 0.14f, h}, {z - 0.02f, h}},
                          0.04f, 0.028f);
            g.Use(kBlack);
            g.Box({-0.043f, -h * 0.75f, z + 0.02f}, {0.043f, h * 0.75f, z + 0.06f});
            g.Box({-0.04f, -h * 0.75f, z + 0.085f}, {0.04f, h * 0.75f, z + 0.125f});
            break;
        }
        case MuzzleKind::Suppressor:
            // A short cone widens from the barrel to the can, and another closes the front.
            // Neighbouring sections share both z and radius, so the outline has no steps; the
            // whole adds 0.255 m past the barrel.
            g.Tube(z - 0.01f, z + 0.01f, r * 1.1f, r * 2.2f, 0, 0, 18);
            g.Use(kBlack);
            g.Tube(z + 0.01f, z + 0.24f, r * 2.2f, r * 2.2f, 0, 0, 18);
            g.Use(s.metal);
            g.Tube(z + 0.24f, z + 0.255f, r * 2.2f, r * 1.2f, 0, 0, 18);
            break;
    }
    // The exporter subtracts the focus from the vertices and puts it back as the node's position.
    // It therefore moves the part's pivot, not where the part appears on the rifle.
    part.focus = CentreOf(g);
}

void Ammo(const RifleDesign& s, BuiltPart& part) {
    // A cartridge carrier strapped to the right of the stock: a band and five rounds, noses up.
    Geometry& g = part.geometry;
    // Used as the cartridge's radius. A barrel radius of 0.013 gives 0.00585 and a length of
    // 0.0819; one of 0.022 gives 0.0099, whose length of 0.1386 is cut to 0.1.
    float caliber = std::max(0.0045f, s.barrelRadius * 0.45f);
    float length = std::min(caliber * 14.0f, 0.1f);
    float z = s.receiverBack - s.stockLength * 0.52f;
    float x = s.receiverHalf + 0.022f;
    float y = -s.stockDrop * 0.6f;
    g.Use(kBlack);
    g.Box({x - 0.008f, y - 0.03f, z - 0.07f}, {x + 0.006f, y + 0.03f, z + 0.07f});
    for (int i = 0; i < 5; ++i) {
        // Five rounds 0.026 apart, from -0.052 to +0.052 around the middle of the band. They stay
        // apart as long as the radius is below 0.013.
        float zi = z - 0.052f + i * 0.026f;
        // The band's outer face is at x + 0.006, so adding the radius makes each case just touch
        // it.
        Cartridge(g, {x + 0.006f + caliber, y - length * 0.45f, zi}, {0, 1, 0}, length, caliber);
    }
    part.focus = CentreOf(g);
}

// Builds the receiver first, then everything fixed to it. The order matters for the focus, which
// is taken in between, and each step sets its own paint since Use stays in force until the next
// call.
void Body(const RifleDesign& s, BuiltPart& part) {
    Geometry& g = part.geometry;
    float back = s.receiverBack, front = s.receiverFront, top = s.receiverTop, bottom = s.receiverBottom, half = s.receiverHalf;
    g.Use(s.metal);
    if (s.fore == ForeKind::Barrett) {
        // The long upper receiver with its cut-outs over a shorter lower one.
        g.Box({-half, 0.0f, back}, {half, top, front});
        g.Use(kDark);
        // Fills the space below y = 0 that the upper box leaves open. The Barrett stock in Grip
        // starts at the same back + 0.05 and the same heights, so the two must move together.
        g.Box({-half * 1.02f, bottom, back + 0.05f}, {half * 1.02f, 0.0f, back + 0.32f});
        g.Use(kBlack);
        for (int i = 0; i < 3; ++i) {
            // Panels are laid from the front backwards, 0.05 long with gaps of 0.04. With the
            // front at 0.5 they cover 0.35 to 0.40, 0.26 to 0.31 and 0.17 to 0.22.
            float z0 = front - 0.1f - i * 0.09f;
            g.Box({-half * 1.04f, top * 0.25f, z0 - 0.05f}, {half * 1.04f, top * 0.75f, z0});
        }
    } else {
        g.Box({-half, bottom, back}, {half, top, front});
    }
    // Taken here so that the focus is the receiver's centre. For a receiver from -0.16 to 0.14
    // that is z = -0.01; measured after a barrel reaching 0.70 it would be about 0.27, far down
    // the barrel.
    part.focus = CentreOf(g);
    // A rail on top carries the scope rings.
    g.Use(kBlack);
    // The rail grows past the receiver when the scope needs it. Scope puts its rings at -0.2 and
    // +0.18 scope lengths from scopeZ, inside the -0.4 and +0.3 covered here. A receiver back of
    // -0.12 with a 0.34 scope at 0 gives min(-0.10, -0.136) = -0.136.
    float railBack = std::min(back + 0.02f, s.scopeZ - s.scopeLength * 0.4f);
    float railFront = std::max(front - 0.02f, s.scopeZ + s.scopeLength * 0.3f);
    g.Box({-half * 0.7f, top, railBack}, {half * 0.7f, top + 0.012f, railFront});
    // Teeth 0.01 long, one every 0.022, slightly wider and 0.002 higher than the rail. The last
    // may begin just short of 0.005 before the rail's end, so it can overhang by up to that much.
    for (float z = railBack + 0.01f; z < railFront - 0.005f; z += 0.022f)
        g.Box({-half * 0.78f, top + 0.004f, z}, {half * 0.78f, top + 0.014f, z + 0.01f});

    // Barrel, tapering to the muzzle.
    g.Use(s.metal);
    g.Tube(front, front + s.barrelLength, s.barrelRadius, s.muzzleRadius, 0, 0, 14);

    // The fore-end around the barrel's first part.
    float fl = s.foreLength;
    // Receiver bottom is negative, so a factor below 1 raises the lower edge towards the barrel
    // axis and one above 1 drops it below the receiver.
    switch (s.fore) {
        case ForeKind::Wood:
            g.Use(s.stockPaint);
            g.SideTapered({{front, bottom * 0.9f}, {front + fl, bottom * 0.6f}, {front + fl, top * 0.5f}, {front, top * 0.6f}},
                          half * 1.15f, half * 0.9f);
            g.Use(s.metal);
            g.Tube(front + fl - 0.005f, front + fl + 0.02f, s.barrelRadius * 1.6f, s.barrelRadius * 1.4f, 0, 0, 12);
            break;
        case ForeKind::Sporter:
            g.Use(s.stockPaint);
            // Starts 0.02 inside the receiver to hide the joint. The upper edge lies just under
            // the barrel's axis, which leaves the top of the barrel bare, and the underside rises
            // over the last fifth.
            g.SideTapered({{front - 0.02f, bottom * 1.1f}, {front + fl * 0.8f, bottom * 0.85f}, {front + fl, bottom * 0.4f},
                           {front + fl, -s.barrelRadius * 0.2f}, {front - 0.02f, -s.barrelRadius * 0.2f}},
                          half * 1.2f, half * 0.75f);
            break;
        case ForeKind::Rail:
            g.Use(s.furniture);
            g.Box({-half * 0.95f, bottom * 0.7f, front}, {half * 0.95f, top * 0.85f, front + fl});
            g.Use(kBlack);
            // A vent is 0.025 long and starts more than 0.03 before the fore-end's front, so none
            // reaches past it.
            for (float z = front + 0.03f; z < front + fl - 0.03f; z += 0.06f)  // vents
                g.Box({-half, bottom * 0.2f, z}, {half, top * 0.45f, z + 0.025f});
            break;
        case ForeKind::Tube:
            g.Use(s.furniture);
            g.Tube(front, front + fl, s.barrelRadius * 2.6f, s.barrelRadius * 2.6f, 0, 0, 12);
            g.Use(kBlack);
            for (float z = front + 0.05f; z < front + fl - 0.03f; z += 0.09f)  // clamp rings
                g.Tube(z, z + 0.008f, s.barrelRadius * 2.68f, s.barrelRadius * 2.68f, 0, 0, 12);
            break;
        case ForeKind::Barrett:
            break;  // the upper receiver itself reaches forward
    }

    // Bolt handle on the right, or a semi-automatic's charging handle.
    g.Use(s.metal);
    // Thirty percent of the way from the receiver's back to its front, so the handle moves with
    // receiver length.
    float boltZ = back + (front - back) * 0.3f;
    if (s.boltHandle) {
        glm::vec3 root{half, top * 0.45f, boltZ}, knob{half + 0.055f, top * 0.1f - 0.02f, boltZ - 0.015f};
        g.Rod(root, knob, 0.005f);
        g.Use(kBlack);
        g.Box(knob - glm::vec3(0.011f), knob + glm::vec3(0.011f));
    } else {
        g.Box({half, top * 0.35f, boltZ - 0.01f}, {half + 0.03f, top * 0.6f, boltZ + 0.012f});
    }

    // Trigger guard and trigger.
    g.Use(kBlack);
    // The guard and trigger hang at fixed distances below the receiver's bottom. Their z values
    // are absolute because the model's origin is at the trigger, so receiver length does not shift
    // them.
    g.Box({-0.006f, bottom - 0.045f, -0.035f}, {0.006f, bottom - 0.04f, 0.045f});
    g.Box({-0.006f, bottom - 0.045f, 0.04f}, {0.006f, bottom, 0.047f});
    g.Box({-0.003f, bottom - 0.032f, 0.005f}, {0.003f, bottom, 0.012f});

    if (s.bipod) {
        // Two legs splayed forward and out from a clamp under the barrel or the fore-end.
        float clampY = std::min(bottom * 0.6f, -s.barrelRadius * 2.8f);
        glm::vec3 clamp{0, clampY, s.bipodZ};
        g.Use(kBlack);
        g.Box(clamp - glm::vec3(0.02f, 0.012f, 0.02f), clamp + glm::vec3(0.02f, 0.012f, 0.02f));
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 hip = clamp + glm::vec3(side * 0.016f, -0.008f, 0.0f);
            // The offsets make each leg about 0.22 long and put the feet about 0.17 apart.
            glm::vec3 foot = hip + glm::vec3(side * 0.07f, -0.2f, 0.05f);
            g.Use(s.metal);
            g.Rod(hip, foot, 0.0065f);
            g.Use(kRubber);
            g.Box(foot - glm::vec3(0.012f, 0.008f, 0.012f), foot + glm::vec3(0.012f, 0.004f, 0.012f));
        }
    }
}

void Grip(const RifleDesign& s, BuiltPart& part) {
    Geometry& g = part.geometry;
    float back = s.receiverBack, bottom = s.receiverBottom, top = s.receiverTop, half = s.receiverHalf;
    // The rear end of the stock, at negative z: a receiver back of -0.16 and a length of 0.36 give
    // -0.52.
    float butt = back - s.stockLength;
    float drop = s.stockDrop;
    // The butt is 0.15 tall whatever the design; the drop only slides it down.
    float buttTop = -drop + 0.07f, buttBottom = -drop - 0.08f;
    // Matches the foot of the pistol grip below, whose box is 0.11 tall. The Thumbhole and
    // Skeleton stocks attach their lower member at this height, so both expect a design with a
    // pistol grip.
    float gripBottom = bottom - 0.11f;
    g.Use(s.stockPaint);
    if (s.pistolGrip) {
        // Raked pistol grip behind the trigger.
        LeanBox(g, {0, bottom - 0.055f, -0.05f}, {half * 0.8f, 0.055f, 0.022f}, {0.0f, -0.035f});
    }
    // Set before the stock is added, so that the focus stays at the hand instead of moving back
    // towards the butt. Without a pistol grip there is nothing to measure yet, so a point on the
    // wrist is given directly.
    part.focus = s.pistolGrip ? CentreOf(g) : glm::vec3(0, bottom - 0.03f, back - 0.08f);
    // Cases that do not call Use first are drawn in the stock paint chosen above.
    switch (s.stock) {
        case StockKind::Thumbhole:
            // Skeleton stock: a comb above and a bar below leave the thumb hole, closed by the butt.
            g.SideTapered({{back, top * 0.6f}, {back, bottom}, {butt + 0.06f, buttTop - 0.02f}, {butt + 0.06f, buttTop + 0.03f}},
                          half * 0.9f, half * 1.1f);
            g.SideTapered({{-0.08f, gripBottom}, {-0.05f, gripBottom + 0.02f}, {butt + 0.06f, buttBottom + 0.04f}, {butt + 0.06f, buttBottom}},
                          half * 0.9f, half * 0.9f);
            g.Side({{butt, buttBottom}, {butt + 0.07f, buttBottom}, {butt + 0.07f, buttTop + 0.03f}, {butt, buttTop + 0.03f}}, half * 1.2f);
            g.Use(kBlack);
            g.Box({-half * 1.25f, buttBottom, butt - 0.012f}, {half * 1.25f, buttTop + 0.03f, butt});
            break;
        case StockKind::Sporter:
            // One piece from the wrist to the butt, with the wrist standing in for a pistol grip.
            g.SideTapered({{back + 0.02f, top * 0.5f}, {back + 0.02f, bottom - 0.01f}, {back - 0.12f, bottom - 0.07f}, {back - 0.14f, top * 0.2f}},
                          half * 1.1f, half * 1.05f);
            // Shares its front edge with the wrist piece. SideTapered takes the rear width first,
            // so this one narrows from 1.35 at the butt to 1.1 at the joint, where the wrist's
            // rear is also 1.1.
            g.SideTapered({{back - 0.14f, top * 0.2f}, {back - 0.12f, bottom - 0.07f}, {butt, buttBottom}, {butt, buttTop + 0.02f}},
                          half * 1.35f, half * 1.1f);
            g.Use(kRubber);
            g.Box({-half * 1.4f, buttBottom - 0.003f, butt - 0.02f}, {half * 1.4f, buttTop + 0.023f, butt});
            break;
        case StockKind::Folding:
            // Two arms to an adjustable butt, a cheek piece on top.
            g.Box({-half * 0.8f, top * 0.2f, butt + 0.03f}, {half * 0.8f, top * 0.75f, back});
            g.SideTapered({{back - 0.02f, bottom * 0.5f}, {back - 0.02f, bottom - 0.02f}, {butt + 0.04f, buttBottom + 0.01f}, {butt + 0.04f, buttBottom + 0.04f}},
                          half * 0.7f, half * 0.7f);
            g.Box({-half * 1.1f, buttBottom, butt + 0.015f}, {half * 1.1f, buttTop + 0.02f, butt + 0.045f});
            g.Use(s.furniture);
            // Sits on the upper arm, whose top is at the same 0.75 of receiver height. It leaves
            // 0.08 free at both ends, so the stock must be longer than 0.16.
            g.Box({-half * 0.9f, top * 0.75f, butt + 0.08f}, {half * 0.9f, top + 0.03f, back - 0.08f});
            g.Use(kRubber);
            g.Box({-half * 1.15f, buttBottom - 0.005f, butt}, {half * 1.15f, buttTop + 0.025f, butt + 0.016f});
            break;
        case StockKind::Skeleton:
            // Tubes: a straight top tube, a lower tube rising from the grip, a butt plate and a cheek rest.
            g.Use(s.metal);
            g.Rod({0, top * 0.3f, back}, {0, buttTop - 0.01f, butt + 0.02f}, 0.013f);
            g.Rod({0, gripBottom + 0.01f, -0.07f}, {0, buttBottom + 0.02f, butt + 0.02f}, 0.011f);
            g.Use(s.stockPaint);
            g.Box({-half * 1.05f, buttBottom, butt + 0.01f}, {half * 1.05f, buttTop + 0.02f, butt + 0.03f});
            g.Box({-half * 0.9f, buttTop - 0.01f, butt + 0.06f}, {half * 0.9f, buttTop + 0.025f, butt + 0.22f});
            g.Use(kRubber);
            g.Box({-half * 1.1f, buttBottom - 0.004f, butt - 0.004f}, {half * 1.1f, buttTop + 0.024f, butt + 0.01f});
            // A rear monospike under the butt.
            g.Use(kBlack);
            g.Rod({0, buttBottom, butt + 0.08f}, {0, buttBottom - 0.08f, butt + 0.085f}, 0.007f);
            break;
        case StockKind::Barrett:
            // The long lower receiver runs back into a deep flat stock with a thick recoil pad.
            g.Use(s.metal);
            g.SideTapered({{back + 0.05f, 0.0f}, {back + 0.05f, bottom}, {butt + 0.03f, buttBottom}, {butt + 0.03f, buttTop}},
                          half * 0.95f, half * 1.0f);
            g.Use(s.stockPaint);
            g.Box({-half * 0.7f, buttTop, butt + 0.06f}, {half * 0.7f, buttTop + 0.03f, butt + 0.25f});
            g.Use(kRubber);
            g.Box({-half * 1.15f, buttBottom - 0.01f, butt - 0.035f}, {half * 1.15f, buttTop + 0.01f, butt + 0.03f});
            g.Use(kBlack);
            g.Rod({0, buttBottom, butt + 0.12f}, {0, buttBottom - 0.07f, butt + 0.13f}, 0.008f);
            break;
        case StockKind::Tubes:
            // Retractable stock: two rods back to a butt plate, a riser for the cheek.
            g.Use(s.metal);
            // Two heights with a rod on each side make four rods; the comma joins both calls into
            // the loop's single statement. With a drop of 0 they run level.
            for (float y : {top * 0.4f, bottom * 0.6f})
                g.Rod({half * 0.6f, y, back}, {half * 0.6f, y - drop * 0.6f, butt + 0.03f}, 0.009f),
                    g.Rod({-half * 0.6f, y, back}, {-half * 0.6f, y - drop * 0.6f, butt + 0.03f}, 0.009f);
            g.Use(s.stockPaint);
            g.Box({-half * 1.05f, buttBottom, butt + 0.005f}, {half * 1.05f, buttTop + 0.02f, butt + 0.035f});
            g.Box({-half * 0.8f, buttTop - 0.005f, butt + 0.05f}, {half * 0.8f, buttTop + 0.035f, butt + 0.2f});
            g.Use(kRubber);
            g.Box({-half * 1.1f, buttBottom - 0.004f, butt - 0.012f}, {half * 1.1f, buttTop + 0.024f, butt + 0.005f});
            break;
    }
}

void Scope(const RifleDesign& s, BuiltPart& part) {
    Geometry& g = part.geometry;
    float y = s.scopeHeight, r = s.scopeRadius, ro = s.objectiveRadius, L = s.scopeLength;
    // scopeZ is the middle of the scope, so changing the length moves both ends.
    float z0 = s.scopeZ - L * 0.5f, z1 = s.scopeZ + L * 0.5f;
    g.Use(kBlack);
    g.Tube(z0, z0 + L * 0.14f, r * 1.35f, r * 1.35f, y, 0, 16);            // eyepiece
    g.Tube(z0 + L * 0.14f, z0 + L * 0.22f, r * 1.35f, r, y, 0, 16);
    // Each section starts with the radius the previous one ended on, which keeps the outline
    // closed. Both mounting rings, at 0.30 and 0.68 of the length, must fall within this stretch
    // from 0.22 to 0.75.
    g.Tube(z0 + L * 0.22f, z1 - L * 0.25f, r, r, y, 0, 16);                 // main tube
    g.Tube(z1 - L * 0.25f, z1 - L * 0.12f, r, ro, y, 0, 16);                // objective bell
    g.Tube(z1 - L * 0.12f, z1, ro, ro, y, 0, 16);
    g.Use(kLens);
    // The tubes have closed ends, so the glass is a thin disc laid 0.002 outside each end; inside,
    // it would be hidden.
    g.Tube(z1, z1 + 0.002f, ro * 0.85f, ro * 0.85f, y, 0, 16);
    g.Tube(z0 - 0.002f, z0, r * 1.1f, r * 1.1f, y, 0, 16);
    // Turrets: elevation on top, windage on the right.
    g.Use(s.metal);
    float zt = s.scopeZ - L * 0.05f;
    // Starts inside the main tube, at 0.8 of its radius, so that no gap shows where the flat end
    // meets the curve.
    g.Rod({0, y + r * 0.8f, zt}, {0, y + r * 1.9f, zt}, r * 0.75f, 12);
    g.Rod({r * 0.8f, y, zt}, {r * 1.8f, y, zt}, r * 0.7f, 12);
    // Rings down to the rail.
    g.Use(kBlack);
    for (float z : {z0 + L * 0.3f, z1 - L * 0.32f})
        g.Box({-r * 0.75f, s.receiverTop + 0.01f, z - 0.012f}, {r * 0.75f, y, z + 0.012f});
    // Given directly on the optical axis, since the turrets and rings would pull the centre of the
    // bounds away from it.
    part.focus = {0, y, s.scopeZ};
}

void Clip(const RifleDesign& s, BuiltPart& part) {
    Geometry& g = part.geometry;
    // Reaches 0.005 up into the receiver so that no seam shows.
    float top = s.receiverBottom + 0.005f;
    float half = s.receiverHalf * 0.8f;
    g.Use(s.mag == MagKind::Curved ? s.metal : kBlack);
    switch (s.mag) {
        case MagKind::Curved: {
            // A banana magazine: segments leaning further forward as they go down.
            float zc = s.magZ, depth = s.magDepth;
            int segments = 5;
            float lean = 0.0f;
            for (int i = 0; i < segments; ++i) {
                float y0 = top - depth * i / segments, y1 = top - depth * (i + 1) / segments;
                // The step grows by 0.006 per segment, which bends the magazine: the lean goes
                // 0.006, 0.018, 0.036, 0.06, 0.09. Each segment's lower ring becomes the next
                // one's upper ring, so they join without gaps.
                float l0 = lean, l1 = lean + 0.006f * (i + 1);
                std::vector<glm::vec3> a = {{-half, y0, zc - s.magLength * 0.5f + l0}, {half, y0, zc - s.magLength * 0.5f + l0},
                                            {half, y0, zc + s.magLength * 0.5f + l0}, {-half, y0, zc + s.magLength * 0.5f + l0}};
                std::vector<glm::vec3> b = {{-half, y1, zc - s.magLength * 0.5f + l1}, {half, y1, zc - s.magLength * 0.5f + l1},
                                            {half, y1, zc + s.magLength * 0.5f + l1}, {-half, y1, zc + s.magLength * 0.5f + l1}};
                g.Loft(a, b);
                lean = l1;
            }
            g.Use(kBlack);
            // Uses the lean left by the loop, so the floor plate sits under the last segment.
            g.Box({-half * 1.1f, top - depth - 0.008f, s.magZ - s.magLength * 0.5f + lean - 0.004f},
                  {half * 1.1f, top - depth, s.magZ + s.magLength * 0.5f + lean + 0.004f});
            break;
        }
        case MagKind::Box:
        case MagKind::Big:
            LeanBox(g, {0, top - s.magDepth * 0.5f, s.magZ}, {half * (s.mag == MagKind::Big ? 1.15f : 1.0f), s.magDepth * 0.5f, s.magLength * 0.5f},
                    {0.0f, 0.012f});
            g.Use(s.metal);
            // The 0.012 repeats the lean given to LeanBox above; change both together or the plate
            // slides off the magazine's foot.
            g.Box({-half * 1.2f, top - s.magDepth - 0.01f, s.magZ - s.magLength * 0.55f + 0.012f},
                  {half * 1.2f, top - s.magDepth, s.magZ + s.magLength * 0.55f + 0.012f});
            break;
        case MagKind::Floor:
            // An internal magazine: only its floor plate shows ahead of the trigger guard.
            g.Use(s.metal);
            g.Box({-half, top - s.magDepth, s.magZ - s.magLength * 0.5f}, {half, top, s.magZ + s.magLength * 0.5f});
            g.Use(kBlack);
            g.Box({-half * 0.4f, top - s.magDepth - 0.004f, s.magZ - 0.01f}, {half * 0.4f, top - s.magDepth, s.magZ + 0.01f});
            break;
    }
    part.focus = CentreOf(g);
}

}  // namespace

// The index is the contract with the exporter, which names part i after kPartNames[i], so this
// order must match that list. The builders share no state and take common measures from the
// design, so they could run in any order.
std::array<BuiltPart, 6> BuildRifle(const RifleDesign& design) {
    std::array<BuiltPart, 6> parts;
    Muzzle(design, parts[0]);
    Ammo(design, parts[1]);
    Body(design, parts[2]);
    Grip(design, parts[3]);
    Scope(design, parts[4]);
    Clip(design, parts[5]);
    return parts;
}

// The values are positional and mostly floats, so two swapped numbers still compile and only show
// in the model. The name and slug also become file names and must be unique, or one rifle's output
// would overwrite another's.
std::vector<RifleDesign> Catalogue() {
    const Paint steel{"Steel", {0.24f, 0.25f, 0.27f}};
    const Paint parkerized{"Parkerized", {0.20f, 0.21f, 0.20f}};
    const Paint wood{"Wood", {0.48f, 0.24f, 0.10f}};
    const Paint olive{"Olive", {0.32f, 0.36f, 0.22f}};
    const Paint sand{"Sand", {0.64f, 0.54f, 0.38f}};
    const Paint green{"Green", {0.22f, 0.30f, 0.20f}};
    const Paint polymer{"Polymer", {0.14f, 0.14f, 0.15f}};
    const Paint grey{"Grey", {0.36f, 0.37f, 0.38f}};
    const Paint tan{"Tan", {0.55f, 0.46f, 0.32f}};
    std::vector<RifleDesign> r;
    // name, slug, muzzle, stock, fore, mag, receiver z back/front, top/bottom, half, barrel len/r/muzzle r,
    // fore length, stock length/drop, scope len/r/objective r/height/z, mag z/len/depth, bipod/z, grip, bolt, paints
    r.push_back({"Dragunov SVD", "svd", MuzzleKind::SlotHider, StockKind::Thumbhole, ForeKind::Wood, MagKind::Curved,
                 -0.16f, 0.14f, 0.03f, -0.035f, 0.02f, 0.56f, 0.013f, 0.011f, 0.24f, 0.36f, 0.05f,
                 0.19f, 0.016f, 0.02f, 0.085f, -0.02f, 0.1f, 0.07f, 0.125f, false, 0.0f, true, false, steel, wood, polymer});
    r.push_back({"Remington M24", "m24", MuzzleKind::Crown, StockKind::Sporter, ForeKind::Sporter, MagKind::Floor,
                 -0.12f, 0.12f, 0.028f, -0.03f, 0.018f, 0.6f, 0.015f, 0.012f, 0.4f, 0.44f, 0.04f,
                 0.33f, 0.013f, 0.022f, 0.07f, 0.0f, 0.1f, 0.09f, 0.02f, false, 0.0f, false, true, parkerized, olive, polymer});
    // bipodZ is measured from the origin, not from the fore-end: 0.38 lies inside the fore-end,
    // which runs from 0.14 to 0.44.
    r.push_back({"Sako TRG-42", "trg42", MuzzleKind::Brake, StockKind::Folding, ForeKind::Rail, MagKind::Box,
                 -0.12f, 0.14f, 0.03f, -0.04f, 0.022f, 0.62f, 0.016f, 0.013f, 0.3f, 0.38f, 0.03f,
                 0.34f, 0.015f, 0.025f, 0.078f, 0.0f, 0.095f, 0.075f, 0.085f, true, 0.38f, true, true, steel, green, polymer});
    r.push_back({"Accuracy AWM", "awm", MuzzleKind::Brake, StockKind::Thumbhole, ForeKind::Sporter, MagKind::Box,
                 -0.13f, 0.14f, 0.03f, -0.04f, 0.022f, 0.62f, 0.017f, 0.014f, 0.36f, 0.4f, 0.04f,
                 0.36f, 0.015f, 0.027f, 0.08f, 0.0f, 0.1f, 0.08f, 0.09f, true, 0.42f, true, true, polymer, green, polymer});
    // The fore length is 0 because this fore-end kind draws nothing; the receiver itself reaches
    // 0.5, and the barrel adds 0.36 beyond it.
    r.push_back({"Barrett M82", "m82", MuzzleKind::ArrowBrake, StockKind::Barrett, ForeKind::Barrett, MagKind::Big,
                 -0.2f, 0.5f, 0.06f, -0.05f, 0.03f, 0.36f, 0.022f, 0.02f, 0.0f, 0.42f, 0.01f,
                 0.38f, 0.017f, 0.03f, 0.115f, 0.06f, 0.13f, 0.11f, 0.1f, true, 0.44f, true, false, parkerized, polymer, polymer});
    r.push_back({"PGM Hecate II", "hecate2", MuzzleKind::BigBrake, StockKind::Skeleton, ForeKind::Tube, MagKind::Big,
                 -0.14f, 0.2f, 0.04f, -0.045f, 0.025f, 0.62f, 0.02f, 0.017f, 0.34f, 0.38f, 0.02f,
                 0.36f, 0.016f, 0.028f, 0.095f, 0.02f, 0.11f, 0.09f, 0.1f, true, 0.5f, true, true, grey, sand, grey});
    // The suppressor ends at 0.22 + 0.52 + 0.255 = 0.995 and the butt pad at -0.512, about 1.507
    // in all. That exceeds the turntable's limit, so ShowroomTemplate scales it by about 664
    // instead of 760.
    r.push_back({"CheyTac M200", "m200", MuzzleKind::Suppressor, StockKind::Tubes, ForeKind::Tube, MagKind::Box,
                 -0.14f, 0.22f, 0.035f, -0.045f, 0.024f, 0.52f, 0.019f, 0.016f, 0.46f, 0.36f, 0.0f,
                 0.4f, 0.017f, 0.032f, 0.1f, 0.03f, 0.1f, 0.085f, 0.1f, true, 0.6f, true, true, polymer, tan, tan});
    return r;
}

}  // namespace riflegen
